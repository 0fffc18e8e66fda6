// PhysicsWorld's bodies: registration, compound shapes, transforms into Bullet before the step and back
// into transforms after it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// Relative moves of a body's child colliders below this (units, or quaternion dot) are rounding.
constexpr float kChildTolerance = 1e-5f;

// Live bodies by object, sorted, each the first RigidBody of its object (the one GetComponent finds).
// Asking every ancestor of every collider for its components each step cost more than the lookups.
using BodyIndex = std::vector<std::pair<const engine::GameObject*, RigidBody*>>;

void IndexBodies(const std::vector<RigidBody*>& bodies, BodyIndex& index) {
  index.clear();
  for (RigidBody* body : bodies) {
    const engine::GameObject& object = body->GetGameObject();
    if (body->IsActiveAndEnabled() && DynamicsAccess::Body(*body) && object.GetComponent<RigidBody>() == body)
      index.emplace_back(&object, body);
  }
  std::sort(index.begin(), index.end());
}

// The live body a collider moves with: on its object or the nearest ancestor.
RigidBody* FindBody(const Collider& collider, const BodyIndex& index) {
  if (index.empty()) return nullptr;
  for (const engine::Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    const engine::GameObject* object = &t->GetGameObject();
    const auto found = std::lower_bound(
        index.begin(), index.end(), object,
        [](const auto& entry, const engine::GameObject* key) { return std::less<>()(entry.first, key); });
    if (found != index.end() && found->first == object) return found->second;
  }
  return nullptr;
}

}  // namespace

// ---- Bodies ----

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  const engine::Transform& transform = body.GetTransform();
  body.compound_ = std::make_unique<btCompoundShape>(false);
  body.motion_ =
      std::make_unique<btDefaultMotionState>(ToBullet(body.WorldCenterOfMass(), transform.Rotation()));
  btRigidBody::btRigidBodyConstructionInfo info(body.def_.mass, body.motion_.get(), body.compound_.get());
  body.body_ = std::make_unique<btRigidBody>(info);
  SetKind(*body.body_, ObjectKind::kBody);
  body.body_->setUserPointer(&body);
  body.body_->setUserIndex2(body.GetGameObject().Layer());
  body.written_ = false;
  body.compoundDirty_ = true;
  body.ApplySettings();
  dynamics_->world.addRigidBody(body.body_.get());
  bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (body.physics_ != this) return;
  for (Joint* joint : std::vector<Joint*>(joints_)) {
    if (joint->UsesBody(body)) joint->DestroyConstraint();
  }
  for (Collider* collider : colliders_) {
    if (collider->body_ == &body) {
      DetachCollider(*collider);
      collider->dynamicsDirty_ = true;
    }
  }
  dynamics_->world.removeRigidBody(body.body_.get());
  body.body_.reset();
  body.motion_.reset();
  body.compound_.reset();
  body.children_.clear();
  body.physics_ = nullptr;
  std::erase(bodies_, &body);
}

void PhysicsWorld::AttachCollider(Collider& collider, RigidBody* body) {
  const glm::vec3 scale = collider.placedScale_;
  if (!collider.dynamicsShape_ || collider.dynamicsDirty_ || scale != collider.dynamicsScale_) {
    collider.dynamicsShape_ = collider.MakeDynamicsShape(scale);
    collider.dynamicsScale_ = scale;
  }
  collider.dynamicsDirty_ = false;
  collider.body_ = body;
  if (body && !collider.IsTrigger()) {
    body->children_.push_back(&collider);
    body->compoundDirty_ = true;
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.dynamicsShape_.get());
  int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (!collider.IsTrigger()) flags = 0;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  // A static object counts as asleep, so Bullet leaves its box alone; the step refreshes it when it moves.
  object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  SetKind(*object, ObjectKind::kCollider);
  object->setUserPointer(&collider);
  object->setUserIndex2(collider.GetGameObject().Layer());
  object->setWorldTransform(ToBullet(collider.shape_.center, collider.placedRotation_));
  collider.dynamicsObject_ = std::move(object);
  dynamics_->world.addCollisionObject(collider.dynamicsObject_.get());
  // With the contact margin, as every later refresh.
  dynamics_->world.updateSingleAabb(collider.dynamicsObject_.get());
}

void PhysicsWorld::DetachCollider(Collider& collider) {
  if (collider.dynamicsObject_) {
    dynamics_->world.removeCollisionObject(collider.dynamicsObject_.get());
    collider.dynamicsObject_.reset();
  }
  if (RigidBody* body = collider.body_) {
    if (std::erase(body->children_, &collider) > 0) RebuildCompound(*body);
  }
  collider.body_ = nullptr;
  collider.childIndex_ = -1;
}

void PhysicsWorld::RebuildCompound(RigidBody& body) {
  btCompoundShape& compound = *body.compound_;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  std::sort(body.children_.begin(), body.children_.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  const engine::Transform& transform = body.GetTransform();
  const glm::quat inverse = glm::inverse(transform.Rotation());
  const glm::vec3 origin = body.WorldCenterOfMass();  // Bullet's body frame sits at the centre of mass
  for (std::size_t i = 0; i < body.children_.size(); ++i) {
    Collider& child = *body.children_[i];
    child.compoundPosition_ = inverse * (child.shape_.center - origin);
    child.compoundRotation_ = inverse * child.placedRotation_;
    compound.addChildShape(ToBullet(child.compoundPosition_, child.compoundRotation_),
                           child.dynamicsShape_.get());
    child.childIndex_ = static_cast<std::int32_t>(i);
  }
  body.compoundDirty_ = false;
  body.ApplySettings();
  dynamics_->world.updateSingleAabb(body.body_.get());
}

void PhysicsWorld::SyncDynamicsFromTransforms() {
  static thread_local BodyIndex index;
  IndexBodies(bodies_, index);
  for (Collider* collider : colliders_) {
    RigidBody* body = FindBody(*collider, index);
    if (const bool heard = !Listeners(*collider).empty(); heard != collider->heard_) {
      collider->heard_ = heard;
      // Heard now: the trigger pairs the filter left out are found again, those already touching as
      // going on. Its own object is added again; a body's child has the body added again.
      if (heard && (collider->dynamicsObject_ || collider->body_)) {
        NoteContactsOf(*collider);
        if (collider->dynamicsObject_) {
          collider->dynamicsDirty_ = true;
        } else {
          collider->body_->Readd();
        }
      }
    }
    const bool rescaled = collider->placedScale_ != collider->dynamicsScale_;
    const bool attached =
        body != collider->body_ || collider->dynamicsDirty_ || rescaled || !collider->dynamicsShape_;
    if (attached) {
      DetachCollider(*collider);
      AttachCollider(*collider, body);
    }
    if (btCollisionObject* object = collider->dynamicsObject_.get()) {
      const btTransform placed = ToBullet(collider->shape_.center, collider->placedRotation_);
      if (object->isStaticObject()) {
        const bool moved = !(placed == object->getWorldTransform());
        if (moved) {
          object->setWorldTransform(placed);
          dynamics_->world.updateSingleAabb(object);
        }
        // Awake for the step it moves or arrives in, so that its pairs with resting kinematic bodies are
        // found; asleep otherwise, as the other side of those pairs is.
        object->forceActivationState(moved || attached ? ACTIVE_TAG : ISLAND_SLEEPING);
      } else {
        object->setWorldTransform(placed);
      }
      object->setUserIndex2(collider->GetGameObject().Layer());
    }
  }
  for (RigidBody* body : bodies_) {
    const engine::Transform& transform = body->GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 centre = position + rotation * body->def_.centerOfMass;
    // A child collider moved relative to its body (by code or animation) reshapes the body.
    const glm::quat inverse = glm::inverse(rotation);
    for (const Collider* child : body->children_) {
      const glm::vec3 local = inverse * (child->shape_.center - centre);
      const glm::quat turn = inverse * child->placedRotation_;
      if (glm::length(local - child->compoundPosition_) > kChildTolerance ||
          std::abs(std::abs(glm::dot(turn, child->compoundRotation_)) - 1) > kChildTolerance) {
        body->compoundDirty_ = true;
      }
    }
    const bool reshaped = body->compoundDirty_;
    if (reshaped) RebuildCompound(*body);
    body->body_->setUserIndex2(body->GetGameObject().Layer());
    body->movedByCode_ = body->def_.isKinematic;
    body->velocityBeforeStep_ = ToGlm(body->body_->getLinearVelocity());
    if (body->def_.isKinematic) {
      // Bullet derives the kinematic velocity from the motion state's change over the step.
      const btTransform placed = ToBullet(centre, rotation);
      btTransform was;
      body->motion_->getWorldTransform(was);
      body->motion_->setWorldTransform(placed);
      // One that code leaves in place sleeps, at rest: Bullet then skips its box, its velocity and its
      // pairs with other sleepers, such as a standing rig's parts inside the rig's own trigger. Only from
      // its second still step: the first one finds the pairs of its last move, add or re-add.
      btRigidBody& bullet = *body->body_;
      const bool still = !reshaped && placed == was && placed == bullet.getWorldTransform();
      if (still && body->resting_) {
        if (bullet.getActivationState() != ISLAND_SLEEPING) {
          bullet.setLinearVelocity(btVector3(0, 0, 0));
          bullet.setAngularVelocity(btVector3(0, 0, 0));
          bullet.forceActivationState(ISLAND_SLEEPING);
        }
      } else if (bullet.getActivationState() != DISABLE_DEACTIVATION) {
        // Bullet wakes a sleeper only as far as its own deactivation timer, which would put a slow mover
        // to sleep for good.
        bullet.forceActivationState(DISABLE_DEACTIVATION);
      }
      body->resting_ = still;
    } else if (!body->written_ || position != body->writtenPosition_ || rotation != body->writtenRotation_) {
      const btTransform placed = ToBullet(centre, rotation);
      body->body_->setWorldTransform(placed);
      body->body_->setInterpolationWorldTransform(placed);
      body->motion_->setWorldTransform(placed);
      body->movedByCode_ = true;
    }
  }
  for (Joint* joint : joints_) joint->Sync();
}

void PhysicsWorld::WriteBackBodies() {
  // Parents before children: setting a parent's world placement carries its children along, so a child
  // body written first would be dragged off the placement the step gave it.
  std::vector<std::pair<int, RigidBody*>>& byDepth = writeBackOrder_;
  byDepth.clear();
  for (RigidBody* body : bodies_) {
    if (body->def_.isKinematic) continue;
    int depth = 0;
    for (const engine::Transform* t = body->GetTransform().Parent(); t; t = t->Parent()) ++depth;
    byDepth.emplace_back(depth, body);
  }
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [depth, body] : byDepth) {
    const btTransform& placed = body->body_->getWorldTransform();
    engine::Transform& transform = body->GetTransform();
    const glm::quat rotation = ToGlm(placed.getRotation());
    transform.SetPosition(ToGlm(placed.getOrigin()) - rotation * body->def_.centerOfMass);
    transform.SetRotation(rotation);
    body->writtenPosition_ = transform.Position();
    body->writtenRotation_ = transform.Rotation();
    body->written_ = true;
  }
}

}  // namespace lancer::physics
