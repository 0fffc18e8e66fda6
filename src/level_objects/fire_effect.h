#pragma once
// The fire power block: the lancer flying through it catches fire; a tied barrier goes with it.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::level_objects {

/// On the block tagged "Fire", next to its trigger collider. The lancer calls FirePicked. Main thread only.
class FireEffect : public engine::Component {
 public:
  /// Burst effect, a child of the block, inactive until the pick-up.
  engine::Ref<engine::Transform> blastParticle;
  bool haveDependentObject = false;
  /// Removed at the pick-up, with the wall cracks; the aim tracing hides it while aiming through the block.
  engine::Ref<engine::GameObject> dependentObject;

  /// Burst, removal of the dependent object and the cracks, block off.
  void FirePicked();
  /// Destroys the dependent object and turns every crack off, when there is one.
  void DependentObjectPerform();

 protected:
  /// A tied block moves to the layer "TreeTrunk", where the aim tracing looks for it.
  void Start() override;
};

}  // namespace lancer::level_objects
