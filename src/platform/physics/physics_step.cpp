// PhysicsWorld's fixed step as one list of phases, and the identities of the Bullet objects behind the
// wrapper. The phases live in physics_body_sync.cpp, physics_sweep.cpp and physics_contacts.cpp.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/world.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {

// ---- Bullet object identities ----

RigidBody* OwningBody(const btCollisionObject& object) {
  if (KindOf(object) == ObjectKind::kBody) return static_cast<RigidBody*>(object.getUserPointer());
  if (KindOf(object) == ObjectKind::kCollider) {
    return static_cast<Collider*>(object.getUserPointer())->AttachedRigidBody();
  }
  return nullptr;
}

Collider* ContactCollider(const btCollisionObject& object, int index) {
  if (KindOf(object) == ObjectKind::kCollider) return static_cast<Collider*>(object.getUserPointer());
  if (KindOf(object) == ObjectKind::kBody) {
    const auto& children =
        DynamicsAccess::CompoundChildren(*static_cast<RigidBody*>(object.getUserPointer()));
    if (index >= 0 && index < static_cast<int>(children.size()))
      return children[static_cast<std::size_t>(index)];
  }
  return nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const RigidBody* bodyA = OwningBody(*a);
  const RigidBody* bodyB = OwningBody(*b);
  if (!bodyA && !bodyB) return false;
  if (bodyA == bodyB) return false;
  // Solids that code moves (or nobody does) neither push each other nor report: an animated skeleton's
  // overlapping parts would otherwise keep the narrow phase busy every step. A change of body kind or
  // trigger flag re-adds the object, so the pair is judged again.
  const auto moves = [](const RigidBody* body) { return body && !body->IsKinematic(); };
  const auto isTrigger = [](const btCollisionObject& object) {
    return KindOf(object) == ObjectKind::kCollider &&
           static_cast<const Collider*>(object.getUserPointer())->IsTrigger();
  };
  if (!moves(bodyA) && !moves(bodyB) && !isTrigger(*a) && !isTrigger(*b)) return false;
  // A trigger pair only makes messages: with no listener on either side there is nothing to find, such as
  // a rig's parts inside the rig's own trigger. The step finds such pairs again once one side is heard.
  const auto heard = [](const btCollisionObject& object) {
    if (KindOf(object) == ObjectKind::kCollider)
      return static_cast<const Collider*>(object.getUserPointer())->heard_;
    const RigidBody* body = OwningBody(object);
    return body && std::any_of(body->children_.begin(), body->children_.end(),
                               [](const Collider* child) { return child->heard_; });
  };
  if ((isTrigger(*a) || isTrigger(*b)) && !heard(*a) && !heard(*b)) return false;
  if (bodyA && bodyB && (bodyA->IgnoresCollisionWith(*bodyB) || bodyB->IgnoresCollisionWith(*bodyA)))
    return false;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
  return physics_.LayersCollide(a->getUserIndex2(), b->getUserIndex2());
}

// ---- The step ----

void PhysicsWorld::FixedStep() {
  const auto started = std::chrono::steady_clock::now();
  // 1. Query shapes from transforms; Bullet objects from colliders and bodies.
  SyncTransforms();
  PrepareQueries();
  SyncDynamicsFromTransforms();
  // 2. Paths of colliders moved by code, so that fast movers report what they crossed.
  SweepMovedColliders();
  // 3. One Bullet step of the fixed delta.
  dynamics_->world.stepSimulation(world_.GetTime().FixedDeltaTime(), 0);
  // 4. Dynamic bodies drive their transforms, parents before children; queries see the new placement.
  WriteBackBodies();
  SyncTransforms();
  for (Collider* collider : colliders_) {
    collider->sweepFrom_ = collider->shape_.center;
    collider->sweepFromRotation_ = collider->placedRotation_;
    collider->hasSweepFrom_ = true;
  }
  // 5. Contact messages.
  CollectContacts();
  stepTime_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ++stepTime_.steps;
  DispatchContacts();
}

}  // namespace lancer::physics
