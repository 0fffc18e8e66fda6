#pragma once
// A mirror flip: the object faces the other way, by a half turn about y or by mirroring its x scale.

#include "platform/engine/component.h"

namespace lancer::level_objects {

/// For animation events and buttons. Main thread only.
class ChangeRotation : public engine::Component {
 public:
  /// Flip by turning about y instead of mirroring the x scale.
  bool withRotation = false;

  /// With `withRotation`: world y angle exactly 0 -> (0, 180, 0), exactly 180 -> (0, 0, 0). Without:
  /// local x scale exactly 1 -> (-1, 1, 1), exactly -1 -> (1, 1, 1). Anything else is left alone.
  void ChangeRotationFunc();
};

}  // namespace lancer::level_objects
