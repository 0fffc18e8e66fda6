/*
 * Casts a short ray outward from each end face to find which end is in a wall, and remembers the
 * last clear answer in currentStuckFace. The direction and transform getters probe again on each
 * call, so calling them can change that state.
 */
#include "lancer/arrow_face_detector.h"

#include "platform/physics/physics_world.h"

namespace lancer::lancers {

bool ArrowFaceDetector::Touches(const engine::Transform& face, glm::vec3 outward) const {
  physics::RaycastHit hit;
  return physics::PhysicsWorld::Of(GetWorld())
      .Raycast(face.Position(), outward, hit, detectDistance, wallLayer, physics::QueryTriggers::kUseGlobal);
}

ArrowFace ArrowFaceDetector::GetStuckFace() {
  // Without both faces nothing is probed and the remembered face is returned.
  if (!topFace || !bottomFace) return currentStuckFace;
  const bool top = Touches(*topFace, topFace->Up());
  const bool bottom = Touches(*bottomFace, -bottomFace->Up());
  if (top && !bottom) currentStuckFace = ArrowFace::TopIsStuck;
  if (bottom && !top) currentStuckFace = ArrowFace::BottomIsStuck;
  return currentStuckFace;
}

glm::vec3 ArrowFaceDetector::GetFreeDirection() {
  switch (GetStuckFace()) {
    case ArrowFace::BottomIsStuck:
      return topFace->Up();
    case ArrowFace::TopIsStuck:
      // Both directions come from topFace: its up axis leads out of the top end, the opposite out
      // of the bottom.
      return -topFace->Up();
    case ArrowFace::None:
      break;
  }
  return GetTransform().Up();
}

engine::Transform* ArrowFaceDetector::GetStuckFaceTransform() {
  switch (GetStuckFace()) {
    case ArrowFace::BottomIsStuck:
      return bottomFace.Get();
    case ArrowFace::TopIsStuck:
      return topFace.Get();
    case ArrowFace::None:
      break;
  }
  return nullptr;
}

}  // namespace lancer::lancers
