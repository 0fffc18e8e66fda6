#pragma once
// Keeps a floating badge whole on the screen: an object spawned near the edge of the view (a kill sign
// by a wall) is nudged sideways until its width fits, also while the camera zooms.

#include "platform/engine/component.h"

namespace lancer::presentation {

/// Works with the main camera; without one it does nothing. Main thread only.
class KeepOnScreen : public engine::Component {
 public:
  /// Half the object's width in world units, at scale 1.
  float halfWidth = 1;
  /// Space kept to the screen's edges, as a share of the screen's width.
  float margin = 0.03f;

 protected:
  void LateUpdate() override;
};

}  // namespace lancer::presentation
