#pragma once
// An object that goes away by itself a while after each time it appears.

#include "platform/engine/component.h"

namespace lancer::level_objects {

/// Each enabling schedules `HandleAction` after `delay` seconds of game time. Main thread only.
class AutoDisableOrDestroy : public engine::Component {
 public:
  bool destroyInstead = false;
  /// Seconds of game time.
  float delay = 2;

  AutoDisableOrDestroy();
  /// Destroys the object with `destroyInstead`, else deactivates it.
  void HandleAction();

 protected:
  void OnEnable() override;
};

}  // namespace lancer::level_objects
