#pragma once
// The world's tween runner: owns the tweens that are not inside a sequence and updates them in the frame
// pass and in each fixed step.

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/world.h"
#include "platform/engine/world_system.h"
#include "platform/tween/tween.h"

namespace lancer::tween {

/// Created on first use through `TweenSystem::Of(world)`. Fixed-step tweens run before the physics step
/// (their order is below physics). Tweens are updated in creation order, so of two tweens setting the same
/// value the newer wins. Main thread only.
class TweenSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kValueAnimations;

  explicit TweenSystem(engine::World& world) : world_(world) {}
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem& Of(engine::World& world) { return world.GetSystem<TweenSystem>(); }

  engine::World& GetWorld() const { return world_; }

  /// Takes ownership of a new tween and returns it for configuring.
  template <class T>
  T& Add(std::unique_ptr<T> tween) {
    T& added = *tween;
    tweens_.push_back(std::move(tween));
    return added;
  }

  /// Tweens that are active and not inside a sequence.
  std::size_t ActiveCount() const;
  /// Kills every tween not inside a sequence; returns how many.
  int KillAll(bool complete = false);
  /// Kills the tweens, not inside a sequence, whose target is `target`; returns how many.
  int KillTweensOf(const engine::Object& target, bool complete = false);

  void FixedStep() override { Run(UpdateMode::kFixed); }
  void FrameUpdate() override { Run(UpdateMode::kFrame); }

 private:
  friend class Tween;
  friend class Sequence;

  void Run(UpdateMode mode);
  double DeltaFor(const Tween& tween, UpdateMode mode) const;
  /// Kills a tween whose update threw, with an error logged.
  void Fail(Tween& tween, std::string_view message);
  /// Hands `tween` over to a sequence.
  std::unique_ptr<Tween> Release(Tween& tween);
  /// Drops a killed tween now, or at the end of the running pass.
  void Remove(Tween& tween);
  void Sweep();
  template <class Match>
  int KillMatching(Match match, bool complete);

  engine::World& world_;
  std::vector<std::unique_ptr<Tween>> tweens_;  // creation order; null slots were handed to sequences
  int passDepth_ = 0;
  bool needsSweep_ = false;
};

}  // namespace lancer::tween
