// PhysicsWorld's fixed step: bodies and colliders into Bullet, the Bullet step, bodies back into
// transforms, contact messages.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// Contact-point distances (world units) that count as touching: a new contact needs real overlap, a
// running one survives small separations, so resting contacts do not flicker.
constexpr float kTriggerEnterDistance = 0.0f;
constexpr float kTriggerKeepDistance = 0.005f;
constexpr float kSolidEnterDistance = 0.005f;
constexpr float kSolidKeepDistance = 0.02f;
// Relative moves of a body's child colliders below this (units, or quaternion dot) are rounding.
constexpr float kChildTolerance = 1e-5f;

btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                     btVector3(position.x, position.y, position.z));
}

glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// The live body a collider moves with: on its object or the nearest ancestor.
RigidBody* FindBody(const Collider& collider) {
  for (const engine::Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    RigidBody* body = t->GetGameObject().GetComponent<RigidBody>();
    if (body && body->IsActiveAndEnabled() && body->DynamicsBody()) return body;
  }
  return nullptr;
}

}  // namespace

// ---- Bullet object identities ----

RigidBody* OwningBody(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyObject) return static_cast<RigidBody*>(object.getUserPointer());
  if (object.getUserIndex() == kColliderObject) {
    return static_cast<Collider*>(object.getUserPointer())->AttachedRigidBody();
  }
  return nullptr;
}

Collider* ContactCollider(const btCollisionObject& object, int index) {
  if (object.getUserIndex() == kColliderObject) return static_cast<Collider*>(object.getUserPointer());
  if (object.getUserIndex() == kBodyObject) {
    const auto& children = static_cast<RigidBody*>(object.getUserPointer())->children_;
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
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
  return physics_.LayersCollide(a->getUserIndex2(), b->getUserIndex2());
}

// ---- Bodies ----

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  const engine::Transform& transform = body.GetTransform();
  body.compound_ = std::make_unique<btCompoundShape>(false);
  body.motion_ = std::make_unique<btDefaultMotionState>(ToBullet(transform.Position(), transform.Rotation()));
  btRigidBody::btRigidBodyConstructionInfo info(body.def_.mass, body.motion_.get(), body.compound_.get());
  body.body_ = std::make_unique<btRigidBody>(info);
  body.body_->setUserIndex(kBodyObject);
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
  object->setActivationState(DISABLE_DEACTIVATION);
  object->setUserIndex(kColliderObject);
  object->setUserPointer(&collider);
  object->setUserIndex2(collider.GetGameObject().Layer());
  object->setWorldTransform(ToBullet(collider.shape_.center, collider.placedRotation_));
  collider.dynamicsObject_ = std::move(object);
  dynamics_->world.addCollisionObject(collider.dynamicsObject_.get());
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
  const glm::vec3 origin = transform.Position();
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

// ---- The step ----

void PhysicsWorld::FixedStep() {
  // 1. Query shapes from transforms; Bullet objects from colliders and bodies.
  SyncTransforms();
  PrepareQueries();
  SyncDynamicsFromTransforms();
  // 2. Paths of colliders moved by code, so that fast movers report what they crossed.
  SweepMovedColliders();
  // 3. One Bullet step of the fixed delta.
  dynamics_->world.stepSimulation(world_.GetTime().FixedDeltaTime(), 0);
  // 4. Dynamic bodies drive their transforms; queries see the new placement.
  WriteBackBodies();
  SyncTransforms();
  for (Collider* collider : colliders_) {
    collider->sweepFrom_ = collider->shape_.center;
    collider->sweepFromRotation_ = collider->placedRotation_;
    collider->hasSweepFrom_ = true;
  }
  // 5. Contact messages.
  CollectContacts();
  DispatchContacts();
}

void PhysicsWorld::SyncDynamicsFromTransforms() {
  for (Collider* collider : colliders_) {
    RigidBody* body = FindBody(*collider);
    const bool rescaled = collider->placedScale_ != collider->dynamicsScale_;
    if (body != collider->body_ || collider->dynamicsDirty_ || rescaled || !collider->dynamicsShape_) {
      DetachCollider(*collider);
      AttachCollider(*collider, body);
    }
    if (btCollisionObject* object = collider->dynamicsObject_.get()) {
      object->setWorldTransform(ToBullet(collider->shape_.center, collider->placedRotation_));
      object->setUserIndex2(collider->GetGameObject().Layer());
    }
  }
  for (RigidBody* body : bodies_) {
    const engine::Transform& transform = body->GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    // A child collider moved relative to its body (by code or animation) reshapes the body.
    const glm::quat inverse = glm::inverse(rotation);
    for (const Collider* child : body->children_) {
      const glm::vec3 local = inverse * (child->shape_.center - position);
      const glm::quat turn = inverse * child->placedRotation_;
      if (glm::length(local - child->compoundPosition_) > kChildTolerance ||
          std::abs(std::abs(glm::dot(turn, child->compoundRotation_)) - 1) > kChildTolerance) {
        body->compoundDirty_ = true;
      }
    }
    if (body->compoundDirty_) RebuildCompound(*body);
    body->body_->setUserIndex2(body->GetGameObject().Layer());
    body->movedByCode_ = body->def_.isKinematic;
    if (body->def_.isKinematic) {
      // Bullet derives the kinematic velocity from the motion state's change over the step.
      body->motion_->setWorldTransform(ToBullet(position, rotation));
    } else if (!body->written_ || position != body->writtenPosition_ || rotation != body->writtenRotation_) {
      const btTransform placed = ToBullet(position, rotation);
      body->body_->setWorldTransform(placed);
      body->body_->setInterpolationWorldTransform(placed);
      body->motion_->setWorldTransform(placed);
      body->movedByCode_ = true;
    }
    body->velocityBeforeStep_ = ToGlm(body->body_->getLinearVelocity());
  }
  for (Joint* joint : joints_) joint->Sync();
}

void PhysicsWorld::WriteBackBodies() {
  for (RigidBody* body : bodies_) {
    if (body->def_.isKinematic) continue;
    const btTransform& placed = body->body_->getWorldTransform();
    const btQuaternion q = placed.getRotation();
    engine::Transform& transform = body->GetTransform();
    transform.SetPosition(ToGlm(placed.getOrigin()));
    transform.SetRotation(glm::quat(q.w(), q.x(), q.y(), q.z()));
    body->writtenPosition_ = transform.Position();
    body->writtenRotation_ = transform.Rotation();
    body->written_ = true;
  }
}

// ---- Contacts ----

bool PhysicsWorld::PairReports(const Collider& a, const Collider& b, bool& trigger) const {
  if (&a == &b || !a.physics_ || !b.physics_) return false;
  trigger = a.IsTrigger() || b.IsTrigger();
  const RigidBody* bodyA = a.body_;
  const RigidBody* bodyB = b.body_;
  if (bodyA && bodyA == bodyB) return false;
  const bool reports =
      trigger ? (bodyA || bodyB) : ((bodyA && !bodyA->IsKinematic()) || (bodyB && !bodyB->IsKinematic()));
  return reports && LayersCollide(a.GetGameObject().Layer(), b.GetGameObject().Layer());
}

void PhysicsWorld::CollectContacts() {
  for (auto& [key, contact] : contacts_) contact.seen = false;
  btDispatcher& dispatcher = dynamics_->dispatcher;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      Collider* c0 = ContactCollider(object0, point.m_index0);
      Collider* c1 = ContactCollider(object1, point.m_index1);
      if (!c0 || !c1) continue;
      bool trigger;
      if (!PairReports(*c0, *c1, trigger)) continue;

      const bool swapped = c1->serial_ < c0->serial_;
      const PairKey key =
          swapped ? PairKey{c1->serial_, c0->serial_, trigger} : PairKey{c0->serial_, c1->serial_, trigger};
      auto found = contacts_.find(key);
      const float distance = point.getDistance();
      const bool known = found != contacts_.end();
      const float limit = trigger ? (known ? kTriggerKeepDistance : kTriggerEnterDistance)
                                  : (known ? kSolidKeepDistance : kSolidEnterDistance);
      if (distance > limit) continue;
      if (found == contacts_.end()) {
        ContactState state;
        state.a = engine::Ref<Collider>(swapped ? c1 : c0);
        state.b = engine::Ref<Collider>(swapped ? c0 : c1);
        state.trigger = trigger;
        found = contacts_.insert_or_assign(key, std::move(state)).first;
        found->second.fresh = true;
      }
      ContactState& state = found->second;
      if (!state.seen) state.collisionA.contacts.clear();
      state.seen = true;
      if (trigger) continue;
      // Bullet's normal points from object 1 towards object 0; `a` wants it pointing at itself.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      const glm::vec3 at = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      Collider& a = *state.a.Get();
      Collider& b = *state.b.Get();
      state.collisionA.collider = state.b;
      state.collisionA.own = state.a;
      state.collisionA.rigidBody = engine::Ref<RigidBody>(b.body_);
      const glm::vec3 va = a.body_ ? a.body_->velocityBeforeStep_ : glm::vec3(0);
      const glm::vec3 vb = b.body_ ? b.body_->velocityBeforeStep_ : glm::vec3(0);
      state.collisionA.relativeVelocity = va - vb;
      state.collisionA.contacts.push_back({at, normal, distance});
    }
  }
}

namespace {

enum class Message { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionExit };

struct Event {
  Message message;
  engine::Ref<Collider> a;
  engine::Ref<Collider> b;
  Collision collisionA;
};

Collision Mirrored(const Collision& seenByA, const engine::Ref<Collider>& a) {
  Collision seenByB = seenByA;
  seenByB.collider = a;
  seenByB.own = seenByA.collider;
  seenByB.rigidBody = engine::Ref<RigidBody>(a ? a->AttachedRigidBody() : nullptr);
  seenByB.relativeVelocity = -seenByA.relativeVelocity;
  for (ContactPoint& point : seenByB.contacts) point.normal = -point.normal;
  return seenByB;
}

// Live listener components of the collider's object and, when different, of its body's object.
std::vector<engine::Ref<engine::Component>> Listeners(Collider& collider) {
  std::vector<engine::Ref<engine::Component>> found;
  auto collect = [&](engine::GameObject& object) {
    for (const auto& component : object.Components()) {
      if (dynamic_cast<ContactListener*>(component.get())) found.emplace_back(component.get());
    }
  };
  collect(collider.GetGameObject());
  if (RigidBody* body = collider.AttachedRigidBody();
      body && &body->GetGameObject() != &collider.GetGameObject()) {
    collect(body->GetGameObject());
  }
  return found;
}

void Deliver(Message message, Collider& receiver, Collider& other, const Collision& collision) {
  for (const engine::Ref<engine::Component>& ref : Listeners(receiver)) {
    engine::Component* component = ref.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    // Earlier listeners may have ended the contact.
    if (!receiver.Registered() || !other.Registered()) return;
    auto* listener = dynamic_cast<ContactListener*>(component);
    switch (message) {
      case Message::kTriggerEnter:
        listener->OnTriggerEnter(other);
        break;
      case Message::kTriggerStay:
        listener->OnTriggerStay(other);
        break;
      case Message::kTriggerExit:
        listener->OnTriggerExit(other);
        break;
      case Message::kCollisionEnter:
        listener->OnCollisionEnter(collision);
        break;
      case Message::kCollisionExit:
        listener->OnCollisionExit(collision);
        break;
    }
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  // Order: ends of old contacts, then what swept movers met in path order (a crossing that ended within
  // the step enters and exits there), then other new contacts and stays in pair order.
  struct Ordered {
    float order;
    Event event;
  };
  std::vector<Ordered> events;
  for (SweptPair& swept : swept_) {
    auto found = contacts_.find(swept.key);
    if (found == contacts_.end()) {
      events.push_back({swept.fraction,
                        {swept.state.trigger ? Message::kTriggerEnter : Message::kCollisionEnter,
                         swept.state.a, swept.state.b, swept.state.collisionA}});
      events.push_back({swept.fraction,
                        {swept.state.trigger ? Message::kTriggerExit : Message::kCollisionExit, swept.state.a,
                         swept.state.b, swept.state.collisionA}});
    } else if (found->second.fresh) {
      found->second.pathOrder = std::min(found->second.pathOrder, swept.fraction);
    }
  }
  swept_.clear();
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    ContactState& state = it->second;
    if (!state.seen) {
      events.push_back({-1,
                        {state.trigger ? Message::kTriggerExit : Message::kCollisionExit, state.a, state.b,
                         state.collisionA}});
      it = contacts_.erase(it);
      continue;
    }
    if (state.fresh) {
      events.push_back({state.pathOrder,
                        {state.trigger ? Message::kTriggerEnter : Message::kCollisionEnter, state.a, state.b,
                         state.collisionA}});
    } else if (state.trigger) {
      events.push_back({3, {Message::kTriggerStay, state.a, state.b, {}}});
    }
    state.fresh = false;
    state.pathOrder = 2;
    ++it;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Ordered& x, const Ordered& y) { return x.order < y.order; });
  for (const Ordered& ordered : events) {
    const Event& event = ordered.event;
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b || !a->Registered() || !b->Registered()) continue;
    Deliver(event.message, *a, *b, event.collisionA);
    if (!a->Registered() || !b->Registered()) continue;
    Deliver(event.message, *b, *a, Mirrored(event.collisionA, event.a));
  }
}

void PhysicsWorld::ForgetContactsOf(const Collider& collider) {
  std::erase_if(contacts_, [&](const auto& entry) {
    return entry.first.a == collider.serial_ || entry.first.b == collider.serial_;
  });
}

}  // namespace lancer::physics
