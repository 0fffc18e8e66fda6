/*
 * Keeps a body's settings in def_ and carries them over to its Bullet body. Enabling the component
 * registers it with the PhysicsWorld, and the setters change def_ and let ApplySettings derive
 * mass, inertia, flags and gravity again. Without a Bullet body the setters still record their
 * value, while forces and velocity writes do nothing. Changes that affect how Bullet files or
 * pairs the body take it out of the dynamics world and add it back.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/physics_world.h"

namespace lancer::physics {
namespace {}  // namespace

RigidBody::RigidBody(RigidBodyDef def) : def_(def) {
  // Written as a negation so that NaN is caught along with zero and negative masses.
  if (!(def_.mass > 0)) {
    log::Error("RigidBody mass must be positive; using 1");
    def_.mass = 1;
  }
}

// Defined here, where the Bullet types are complete, because the header only declares them and
// unique_ptr needs the full type to delete.
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  PhysicsWorld::Of(GetWorld()).AddBody(*this);
}

void RigidBody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

void RigidBody::ApplySettings() {
  if (!body_) return;
  // Bullet keeps kinematic and dynamic bodies in different lists, so a change of kind re-adds the body.
  btDiscreteDynamicsWorld* world = physics_ ? &DynamicsAccess::World(*physics_) : nullptr;
  // Read from Bullet's flags, since def_ already holds the new kind by now.
  const bool wasKinematic = (body_->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
  // True just when a body in the world changes kind; other settings are applied in place. Bullet
  // gives a body outside any world the index -1.
  const bool inWorld = world && body_->getWorldArrayIndex() >= 0 && wasKinematic != def_.isKinematic;
  if (inWorld) world->removeRigidBody(body_.get());
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (def_.isKinematic) {
    // Bullet marks a body of zero mass as static. The flags computed beforehand and written back
    // below replace that mark with the kinematic one.
    body_->setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0) {
      compound_->calculateLocalInertia(def_.mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * (0.1f * def_.mass);
    }
    body_->setMassProps(def_.mass, inertia);
  }
  body_->setCollisionFlags(flags);
  // setMassProps sets the local inertia; the world-space tensor used by torques has to be
  // refreshed separately.
  body_->updateInertiaTensor();
  body_->setAngularFactor(def_.freezeRotation ? 0.0f : 1.0f);
  body_->setDamping(std::clamp(def_.linearDamping, 0.0f, 1.0f), std::clamp(def_.angularDamping, 0.0f, 1.0f));
  body_->forceActivationState(DISABLE_DEACTIVATION);  // a resting kinematic body sleeps; see the step
  resting_ = false;
  if (def_.useGravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  if (inWorld) world->addRigidBody(body_.get());
  const glm::vec3 gravity = physics_ ? physics_->Gravity() : glm::vec3(0);
  // Follows setMassProps because Bullet turns this acceleration into a force using the body's
  // current mass.
  body_->setGravity(def_.useGravity && !def_.isKinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
  // The angular factor blocks new torques but does not stop a spin already under way.
  if (def_.freezeRotation) body_->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::SetMass(float mass) {
  // A rejected value leaves the old mass in place, unlike in the constructor, which falls back to
  // 1.
  if (!(mass > 0)) {
    log::Error("RigidBody mass must be positive");
    return;
  }
  def_.mass = mass;
  ApplySettings();
}

void RigidBody::SetKinematic(bool isKinematic) {
  if (def_.isKinematic == isKinematic) return;
  def_.isKinematic = isKinematic;
  if (body_) {
    // Clears motion from the previous kind, so a body made dynamic starts at rest.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  written_ = false;  // the next step takes the transform as it is
  ApplySettings();
}

void RigidBody::SetUseGravity(bool useGravity) {
  def_.useGravity = useGravity;
  ApplySettings();
}

void RigidBody::SetFreezeRotation(bool freeze) {
  def_.freezeRotation = freeze;
  ApplySettings();
}

glm::vec3 RigidBody::Velocity() const {
  return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
  if (body_ && !def_.isKinematic) body_->setLinearVelocity(ToBullet(velocity));
}

glm::vec3 RigidBody::AngularVelocity() const {
  return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0);
}

void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
  if (body_ && !def_.isKinematic && !def_.freezeRotation) body_->setAngularVelocity(ToBullet(velocity));
}

// Forces add up in Bullet until the next step, while impulses and velocity changes act at once.
// For a mass of 2 and an argument of 6, kForce accelerates by 3 and kAcceleration by 6; kImpulse
// adds 3 to the velocity and kVelocityChange adds 6.
void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!body_ || def_.isKinematic) return;
  switch (mode) {
    case ForceMode::kForce:
      body_->applyCentralForce(ToBullet(force));
      break;
    case ForceMode::kAcceleration:
      body_->applyCentralForce(ToBullet(force * def_.mass));
      break;
    case ForceMode::kImpulse:
      body_->applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::kVelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + ToBullet(force));
      break;
  }
}

// Computed from the transform, so it works without a Bullet body. An offset of (0, -1, 0) on an
// object turned 90 degrees about z lies at +1 along x; scale is not applied.
glm::vec3 RigidBody::WorldCenterOfMass() const {
  const engine::Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * def_.centerOfMass;
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
  if (!body_ || def_.isKinematic) return;
  // The arm is taken from the simulated centre of mass. An arm of (1, 0, 0) with a force of (0,
  // 10, 0) gives a torque of (0, 0, 10); with rotation frozen AddTorque drops it and the linear
  // part remains.
  const glm::vec3 arm = position - ToGlm(body_->getCenterOfMassPosition());
  AddForce(force, mode);
  AddTorque(glm::cross(arm, force), mode);
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!body_ || def_.isKinematic || def_.freezeRotation) return;
  switch (mode) {
    case ForceMode::kForce:
      body_->applyTorque(ToBullet(torque));
      break;
    case ForceMode::kImpulse:
      body_->applyTorqueImpulse(ToBullet(torque));
      break;
    case ForceMode::kAcceleration: {
      // Torque that gives this angular acceleration: I · α, with I from the world inverse inertia.
      const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
      body_->applyTorque(inertia * ToBullet(torque));
      break;
    }
    case ForceMode::kVelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + ToBullet(torque));
      break;
  }
}

}  // namespace lancer::physics

namespace lancer::physics {

void RigidBody::IgnoreCollisionWith(RigidBody& other, bool ignore) {
  // Skipping a state already reached keeps duplicates out of ignored_. The entry lives in this
  // body's list alone, so it has to be lifted by a call on the same body.
  if (&other == this || IgnoresCollisionWith(other) == ignore) return;
  if (ignore) {
    ignored_.emplace_back(other);
  } else {
    std::erase_if(ignored_, [&](const engine::Ref<RigidBody>& ref) { return ref.Get() == &other; });
  }
  // Bullet keeps pairs it has already accepted, so both bodies are added again to have theirs
  // judged under the new rule.
  Readd();
  other.Readd();
}

bool RigidBody::IgnoresCollisionWith(const RigidBody& other) const {
  // By handle, without looking each one up: the broadphase asks for every near pair as bodies move.
  const engine::Handle handle = other.GetHandle();
  return std::any_of(ignored_.begin(), ignored_.end(),
                     [&](const engine::Ref<RigidBody>& ref) { return ref.GetHandle() == handle; });
}

void RigidBody::Readd() {
  if (!body_ || !physics_) return;
  btDiscreteDynamicsWorld& world = DynamicsAccess::World(*physics_);
  // A body outside the world has no pairs to judge again, and adding it here would put it into the
  // simulation.
  if (body_->getWorldArrayIndex() < 0) return;
  world.removeRigidBody(body_.get());
  world.addRigidBody(body_.get());
  resting_ = false;  // its new pairs are found in a step awake
}

}  // namespace lancer::physics
