#pragma once
// Vibration requests of the game, recorded with their length; the desktop shows each as a short screen
// pulse, headless runs read the record.

#include <vector>

#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::audio {

/// One request to vibrate.
struct Vibration {
  float durationSeconds = 0;
  double realTime = 0;  // when it was asked for
};

/// Created on first use through Haptics::Of(world). Main thread only.
class Haptics final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kAudio;
  /// The platform's default buzz when no length is given.
  static constexpr float kDefaultDurationSeconds = 0.4f;

  explicit Haptics(engine::World& world) : world_(world) {}
  static Haptics& Of(engine::World& world) { return world.GetSystem<Haptics>(); }

  /// Records a vibration of `durationSeconds` (negative lengths count as 0).
  void Vibrate(float durationSeconds = kDefaultDurationSeconds);
  const std::vector<Vibration>& Requests() const { return requests_; }
  /// True while the latest request is still running in real time (what the desktop pulses).
  bool IsVibrating() const;

 private:
  engine::World& world_;
  std::vector<Vibration> requests_;
};

}  // namespace lancer::audio
