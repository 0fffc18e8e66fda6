/*
 * Keeps one Bullet 6-DoF constraint in step with the components it joins. PhysicsWorld's transform
 * sync calls Sync after it has placed the bodies; Sync drops a constraint whose bodies changed or
 * stopped being live, and builds a new one from the current poses. UpdateSolving then decides
 * whether the constraint sits in the Bullet world, and solving_ records that so it is added and
 * removed once. DestroyConstraint is the shared way out for SetDef, OnDisable, Sync and the
 * removal of a body.
 */
#include "platform/physics/joint.h"

#include <algorithm>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// Limits given in the wrong order are swapped, so they can't turn into a free axis by accident.
// With a unit of radians per degree, low 30 and high -30 give about -0.524 and 0.524.
void Limits(const std::array<JointMotion, 3>& motion, glm::vec3 low, glm::vec3 high, float unit,
            btVector3& lower, btVector3& upper) {
  for (int i = 0; i < 3; ++i) {
    switch (motion[static_cast<std::size_t>(i)]) {
      case JointMotion::kLocked:
        lower[i] = upper[i] = 0;
        break;
      case JointMotion::kLimited:
        lower[i] = std::min(low[i], high[i]) * unit;
        upper[i] = std::max(low[i], high[i]) * unit;
        break;
      case JointMotion::kFree:  // Bullet reads a lower limit above the upper one as free
        lower[i] = 1;
        upper[i] = -1;
        break;
    }
  }
}

}  // namespace

Joint::Joint(JointDef def) : def_(std::move(def)) {}

Joint::~Joint() = default;

// The next Sync builds from the poses of that moment, so the current relative rotation becomes the
// new zero of the angular limits.
void Joint::SetDef(JointDef def) {
  def_ = std::move(def);
  DestroyConstraint();
}

void Joint::OnEnable() {
  physics_ = &PhysicsWorld::Of(GetWorld());
  physics_->joints_.push_back(this);
}

void Joint::OnDisable() {
  // Must come before physics_ is cleared, since taking the constraint out of the Bullet world
  // needs it.
  DestroyConstraint();
  if (physics_) std::erase(physics_->joints_, this);
  physics_ = nullptr;
}

bool Joint::UsesBody(const RigidBody& body) const {
  return own_ == &body || connected_ == &body;
}

void Joint::DestroyConstraint() {
  // The Bullet world keeps a raw pointer, so the constraint leaves it before being freed.
  if (constraint_ && solving_ && physics_)
    DynamicsAccess::World(*physics_).removeConstraint(constraint_.get());
  constraint_.reset();
  solving_ = false;
  own_ = nullptr;
  connected_ = nullptr;
}

void Joint::UpdateSolving() {
  if (!constraint_ || !physics_) return;
  // A joint to the world has no connected_, so own_ alone decides.
  const bool wanted = !own_->IsKinematic() || (connected_ && !connected_->IsKinematic());
  if (wanted == solving_) return;
  btDiscreteDynamicsWorld& world = DynamicsAccess::World(*physics_);
  if (wanted) {
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world.addConstraint(constraint_.get(), !def_.enableCollision);
  } else {
    world.removeConstraint(constraint_.get());
  }
  solving_ = wanted;
}

void Joint::Sync() {
  RigidBody* own = GetComponent<RigidBody>();
  RigidBody* connected = def_.connectedBody.Get();
  const bool ownLive = own && own->IsActiveAndEnabled() && DynamicsAccess::Body(*own);
  // A generation of zero means no connected body was set, which anchors to the world. A reference
  // that was set but no longer resolves counts as not live, so the joint doesn't fall back to the
  // world.
  const bool connectedLive =
      !def_.connectedBody.GetHandle().generation ||
      (connected && connected->IsActiveAndEnabled() && DynamicsAccess::Body(*connected));
  if (constraint_ && (!ownLive || !connectedLive || own != own_ || connected != connected_))
    DestroyConstraint();
  if (constraint_) {
    UpdateSolving();
    return;
  }
  if (!ownLive || !connectedLive || !physics_) return;

  const engine::Transform& self = own->GetTransform();
  const glm::vec3 worldAnchor = self.TransformPoint(def_.anchor);
  btRigidBody& bodyA = *DynamicsAccess::Body(*own);
  btRigidBody& bodyB = connected ? *DynamicsAccess::Body(*connected) : btTypedConstraint::getFixedBody();
  // The connected frame starts aligned with this body's frame, so the joint begins at rest.
  glm::quat rotationInB = self.Rotation();
  if (connected) {
    const engine::Transform& other = connected->GetTransform();
    rotationInB = glm::inverse(other.Rotation()) * self.Rotation();
    if (def_.autoConfigureConnectedAnchor) def_.connectedAnchor = other.InverseTransformPoint(worldAnchor);
  } else if (def_.autoConfigureConnectedAnchor) {
    def_.connectedAnchor = worldAnchor;
  }
  // Bullet's body frames are unscaled and sit at the centres of mass; anchors are given in scaled local
  // space.
  const glm::vec3 anchorInA = glm::inverse(self.Rotation()) * (worldAnchor - own->WorldCenterOfMass());
  glm::vec3 anchorInB = def_.connectedAnchor;
  if (connected) {
    const engine::Transform& other = connected->GetTransform();
    anchorInB = glm::inverse(other.Rotation()) *
                (other.TransformPoint(def_.connectedAnchor) - connected->WorldCenterOfMass());
  }
  const btTransform frameA(btQuaternion::getIdentity(), ToBullet(anchorInA));
  // btQuaternion takes w last, unlike glm's constructor.
  const btTransform frameB(btQuaternion(rotationInB.x, rotationInB.y, rotationInB.z, rotationInB.w),
                           ToBullet(anchorInB));
  constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB);
  btVector3 lower, upper;
  Limits(def_.linearMotion, def_.linearLow, def_.linearHigh, 1.0f, lower, upper);
  constraint_->setLinearLowerLimit(lower);
  constraint_->setLinearUpperLimit(upper);
  Limits(def_.angularMotion, def_.angularLow, def_.angularHigh, glm::radians(1.0f), lower, upper);
  constraint_->setAngularLowerLimit(lower);
  constraint_->setAngularUpperLimit(upper);
  if (def_.solverIterations > 0) constraint_->setOverrideNumSolverIterations(def_.solverIterations);
  // UpdateSolving reads both bodies, so they are set before it runs.
  own_ = own;
  connected_ = connected;
  UpdateSolving();
}

}  // namespace lancer::physics
