#pragma once
// The end-of-level slow motion: the whole game runs slower for a moment of real time.

#include "platform/engine/component.h"

namespace lancer::presentation {

/// Lives with the gameplay scene. Changes the world's time scale and physics step while it runs; the
/// level flow restores the time scale when the next scene starts. Main thread only.
class SlowMoEffect : public engine::Component {
 public:
  /// Time scale during the slow motion.
  float slowMoFactor = 0.2f;
  /// Length of the slow motion, seconds of real time.
  float slowMoDuration = 2;
  /// A slow motion is running.
  bool isSlomoActive = false;

  /// Starts the slow motion; a second call while one runs neither restarts nor extends it.
  void TriggerSlowMo();

 private:
  /// Its start or end goes into the world's GameEvents.
  void Tell(bool active);
  engine::Routine SlowMotion();
};

}  // namespace lancer::presentation
