#pragma once
// The electric power block: the lancer flying through it turns electric.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::level_objects {

/// On the block tagged "Electric". The lancer calls ElectricPicked. Main thread only.
class ElectricEffect : public engine::Component {
 public:
  /// Burst effect, a child of the block, inactive until the pick-up.
  engine::Ref<engine::Transform> blastParticle;

  /// Burst, block off.
  void ElectricPicked();
};

}  // namespace lancer::level_objects
