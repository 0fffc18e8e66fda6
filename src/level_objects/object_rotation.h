#pragma once
// A spinner: turns its object about its own axes at a steady speed.

#include "platform/engine/component.h"

namespace lancer::level_objects {

/// Straightens the object's world rotation when enabled, then turns it each frame about each flagged own
/// axis (x, then y, then z) by `speed` degrees per second of game time. Main thread only.
class ObjectRotation : public engine::Component {
 public:
  /// Degrees per second.
  float speed = 0;
  bool x = false;
  bool y = false;
  bool z = false;

  /// Toggles between the fast spin (1000 degrees per second) and `s`: at exactly 1000 the speed becomes
  /// `s`, at any other speed it becomes 1000.
  void changeSpeed(float s);

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace lancer::level_objects
