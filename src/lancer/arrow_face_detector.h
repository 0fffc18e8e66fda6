#pragma once
// Which end of a lancer is stuck in a surface, and so which way the lancer points.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/physics/layers.h"

namespace lancer::lancers {

/// The stuck end face of a lancer. Values are stored in levels and passed to clones.
enum class ArrowFace { TopIsStuck = 0, BottomIsStuck = 1, None = 2 };

/// Probes the two end faces of its lancer against walls. Main thread only.
class ArrowFaceDetector : public engine::Component {
 public:
  /// The top end face; its local up axis points out of the top end.
  engine::Ref<engine::Transform> topFace;
  /// The bottom end face; its local down axis points out of the bottom end.
  engine::Ref<engine::Transform> bottomFace;
  /// Surfaces a face can be stuck in.
  physics::LayerMask wallLayer;
  /// How far beyond a face (world units) a surface still counts as touching it.
  float detectDistance = 0.05f;
  ArrowFace currentStuckFace = ArrowFace::None;

  /// Probes both faces and updates `currentStuckFace`: a face counts only when the other does not touch,
  /// so both or neither keep the last known face.
  ArrowFace GetStuckFace();
  /// Unit direction out of the free end (the lancer's own up axis when no face is known).
  glm::vec3 GetFreeDirection();
  /// The stuck face's transform, or nullptr when no face is known.
  engine::Transform* GetStuckFaceTransform();

 private:
  bool Touches(const engine::Transform& face, glm::vec3 outward) const;
};

}  // namespace lancer::lancers
