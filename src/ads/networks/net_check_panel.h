#pragma once
// Freezes game time while the no-internet panel it sits on is shown.

#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace lancer::ads {

/// Main thread only.
class NetCheckPanel : public engine::Component {
 protected:
  void OnEnable() override { GetWorld().GetTime().SetTimeScale(0); }
  void OnDisable() override { GetWorld().GetTime().SetTimeScale(1); }
};

}  // namespace lancer::ads
