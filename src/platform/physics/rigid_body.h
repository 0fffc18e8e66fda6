#pragma once
// Rigid-body component over Bullet. Its colliders are the solid colliders on its object and on
// descendants that have no nearer body; its centre of mass is the object's origin.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

class btRigidBody;
class btCompoundShape;
class btDefaultMotionState;

namespace lancer::physics {

class PhysicsWorld;
class Collider;

/// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  kForce,           // newtons (or N·m), spread over the next step, scaled by mass
  kAcceleration,    // m/s² over the next step, mass ignored
  kImpulse,         // N·s (or N·m·s), at once, scaled by mass
  kVelocityChange,  // m/s (or rad/s), at once, mass ignored
};

struct RigidBodyDef {
  float mass = 1;  // kg, > 0
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float linearDamping = 0;  // fraction of velocity lost per second, in [0, 1]
  float angularDamping = 0.05f;
  /// Where the mass sits, in the object's frame (rotated with it, not scaled): the body turns about it and
  /// gravity pulls on it. The object's origin by default, such as a limb's joint: set it for a body whose
  /// weight hangs away from its origin.
  glm::vec3 centerOfMass{0};
};

/// A kinematic body follows its transform (its velocity is derived from the motion, so it pushes dynamic
/// bodies); a dynamic body drives its transform after each step, and code that moves its transform
/// teleports it at the next step, keeping its velocity. Velocities read and write the simulation at once.
/// Main thread only.
class RigidBody final : public engine::Component {
 public:
  explicit RigidBody(RigidBodyDef def = {});
  ~RigidBody() override;

  float Mass() const { return def_.mass; }
  void SetMass(float mass);
  bool IsKinematic() const { return def_.isKinematic; }
  void SetKinematic(bool isKinematic);
  bool UseGravity() const { return def_.useGravity; }
  void SetUseGravity(bool useGravity);
  bool FreezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  /// World units per second; zero for a kinematic body until it moves.
  /// The centre of mass in world space.
  glm::vec3 WorldCenterOfMass() const;
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 velocity);
  /// Radians per second about world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 velocity);

  /// Ignored for kinematic bodies, like every force below.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::kForce);
  /// Applies `force` at a world point, which adds the matching torque about the centre of mass.
  void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::kForce);
  /// Torque about world axes; kImpulse makes it an angular impulse.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::kForce);

  /// Stops (or, with `ignore` false, restarts) contacts between this body's colliders and `other`'s:
  /// the parts of one ragdoll that overlap without a joint between them would push each other for ever.
  void IgnoreCollisionWith(RigidBody& other, bool ignore = true);
  bool IgnoresCollisionWith(const RigidBody& other) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PairFilter;
  friend struct DynamicsAccess;

  /// Mass, inertia, flags and gravity from def_ and the compound's current children.
  void ApplySettings();
  /// Takes the body out of the dynamics world and back, so that its pairs are judged again.
  void Readd();

  std::vector<engine::Ref<RigidBody>> ignored_;

  RigidBodyDef def_;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> children_;  // solid colliders in the compound, in order; kept by PhysicsWorld
  bool compoundDirty_ = true;
  glm::vec3 writtenPosition_{0};  // transform placement after the last write-back
  glm::quat writtenRotation_{1, 0, 0, 0};
  bool written_ = false;
  glm::vec3 velocityBeforeStep_{0};
  bool movedByCode_ = false;  // kinematic, or teleported in this step: its colliders are swept
  bool resting_ = false;      // kinematic, and left in place by the last step's code
};

}  // namespace lancer::physics
