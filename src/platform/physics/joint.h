#pragma once
// A configurable 6-DoF joint between the rigid body on its object and a connected body (or the world).

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class btGeneric6DofSpring2Constraint;

namespace lancer::physics {

class PhysicsWorld;
class RigidBody;

/// Freedom of one axis of a joint.
enum class JointMotion { kLocked, kLimited, kFree };

struct JointDef {
  /// The other body; none anchors the joint to the world.
  engine::Ref<RigidBody> connectedBody;
  /// Joint point in the local space of this object.
  glm::vec3 anchor{0};
  /// Joint point in the connected body's local space (world space without one). Ignored, and computed
  /// when the joint is made so that nothing jumps, while `autoConfigureConnectedAnchor`.
  glm::vec3 connectedAnchor{0};
  bool autoConfigureConnectedAnchor = true;
  /// Motion along and about this body's local x, y, z axes.
  std::array<JointMotion, 3> linearMotion{JointMotion::kLocked, JointMotion::kLocked, JointMotion::kLocked};
  std::array<JointMotion, 3> angularMotion{JointMotion::kFree, JointMotion::kFree, JointMotion::kFree};
  /// Limits of limited axes: linear in world units, angular in degrees, each axis low ≤ high.
  glm::vec3 linearLow{0};
  glm::vec3 linearHigh{0};
  glm::vec3 angularLow{0};
  glm::vec3 angularHigh{0};
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision = false;
  /// Solver passes over this joint each step; 0 keeps the world's 10. Fewer make it cheaper and a little
  /// softer.
  int solverIterations = 0;
};

/// Needs a RigidBody on its own object. The Bullet constraint is made at the first fixed step in which
/// both bodies are live, and unmade when either stops being live (it is made again when both are back).
/// While neither body is dynamic (an animated rig) the constraint is kept, with the frames it was made
/// with, but out of the solver, which could move nothing; it rejoins at the first fixed step in which
/// one of them is dynamic. Main thread only.
class Joint final : public engine::Component {
 public:
  explicit Joint(JointDef def = {});
  ~Joint() override;

  const JointDef& Def() const { return def_; }
  /// Changes take effect at the next fixed step (the constraint is made again).
  void SetDef(JointDef def);
  /// The connected anchor in use (world space without a connected body), once the constraint is made.
  glm::vec3 ConnectedAnchor() const { return def_.connectedAnchor; }
  bool Connected() const { return constraint_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  bool UsesBody(const RigidBody& body) const;
  /// Makes the constraint when both bodies are live; drops it when one has gone.
  void Sync();
  void DestroyConstraint();
  /// Puts the constraint into the solver while one of its bodies is dynamic, and takes it out otherwise.
  void UpdateSolving();

  JointDef def_;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
  RigidBody* own_ = nullptr;  // bodies the constraint was made with, valid while it exists
  RigidBody* connected_ = nullptr;
  bool solving_ = false;  // the constraint is in the Bullet world
};

}  // namespace lancer::physics
