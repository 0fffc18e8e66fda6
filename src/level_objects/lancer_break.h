#pragma once
// The pieces of a broken lancer: they fly apart on their first frame.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::level_objects {

/// On the root of a broken-lancer object. Main thread only.
class LancerBreak : public engine::Component {
 public:
  /// Destroyed partDestroyDelay after the scatter.
  std::vector<engine::Ref<engine::Transform>> Childs;
  float explosionForce = 100;
  /// Seconds.
  float partDestroyDelay = 5;
  bool doChildParentNull = false;

  /// Scatters the pieces; no sound.
  void Destruction();

 protected:
  void Start() override { Destruction(); }
};

}  // namespace lancer::level_objects
