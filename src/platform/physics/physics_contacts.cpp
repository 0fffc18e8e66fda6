// PhysicsWorld's contact messages: Bullet's manifolds into contact states, then enter, stay and exit
// messages to the listeners, in a deterministic order.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/engine/guarded_call.h"
#include "platform/engine/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// Contact-point distances (world units) that count as touching: a new contact needs real overlap, a
// running one survives small separations, so resting contacts do not flicker.
constexpr float kTriggerEnterDistance = 0.0f;
// A trigger pair 0.003 apart therefore carries on if it was already touching, but does not begin.
constexpr float kTriggerKeepDistance = 0.005f;
constexpr float kSolidEnterDistance = 0.005f;
constexpr float kSolidKeepDistance = 0.02f;
}  // namespace

// ---- Contacts ----

bool PhysicsWorld::PairReports(const Collider& a, const Collider& b, bool& trigger) const {
  // `trigger` is still unwritten on this return, so a caller may read it only after a true result,
  // or behind a short-circuit that rules this return out.
  if (&a == &b || !a.physics_ || !b.physics_) return false;
  trigger = a.IsTrigger() || b.IsTrigger();
  const RigidBody* bodyA = a.body_;
  const RigidBody* bodyB = b.body_;
  // Colliders of one body never report each other. Two colliders without a body pass this test,
  // but fail the next one, which needs a body on at least one side.
  if (bodyA && bodyA == bodyB) return false;
  // A trigger reports with any body involved, kinematic ones included. A solid pair needs at least
  // one non-kinematic body, so kinematic against static gives nothing.
  const bool reports =
      trigger ? (bodyA || bodyB) : ((bodyA && !bodyA->IsKinematic()) || (bodyB && !bodyB->IsKinematic()));
  return reports && LayersCollide(a.GetGameObject().Layer(), b.GetGameObject().Layer());
}

// Matches this step's manifold points to collider pairs and refreshes their entries in
// `contacts_`. No message goes out here: the `seen` and `fresh` flags tell DispatchContacts which
// pairs ended, began or went on.
void PhysicsWorld::CollectContacts() {
  // Entries that no accepted point marks again below count as ended.
  for (auto& [key, contact] : contacts_) contact.seen = false;
  btDispatcher& dispatcher = dynamics_->dispatcher;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      // Resolved per point rather than per manifold: a compound body has one collision object for
      // several colliders, and the point's index picks the child.
      Collider* c0 = ContactCollider(object0, point.m_index0);
      Collider* c1 = ContactCollider(object1, point.m_index1);
      if (!c0 || !c1) continue;
      bool trigger;
      if (!PairReports(*c0, *c1, trigger)) continue;

      // The lower serial comes first, so a pair has one key whichever way round Bullet reports it:
      // serials 7 and 3 give {3, 7} both times, and `a` is collider 3.
      const bool swapped = c1->serial_ < c0->serial_;
      const PairKey key =
          swapped ? PairKey{c1->serial_, c0->serial_, trigger} : PairKey{c0->serial_, c1->serial_, trigger};
      auto found = contacts_.find(key);
      const float distance = point.getDistance();
      const bool known = found != contacts_.end();
      // A solid point at 0.01 is dropped for a new pair and kept for a running one. A pair
      // inserted by an earlier point of this same pass already counts as known, so its later
      // points get the wider limit.
      const float limit = trigger ? (known ? kTriggerKeepDistance : kTriggerEnterDistance)
                                  : (known ? kSolidKeepDistance : kSolidEnterDistance);
      if (distance > limit) continue;
      if (found == contacts_.end()) {
        ContactState state;
        state.a = engine::Ref<Collider>(swapped ? c1 : c0);
        state.b = engine::Ref<Collider>(swapped ? c0 : c1);
        state.trigger = trigger;
        found = contacts_.insert_or_assign(key, std::move(state)).first;
        // Makes DispatchContacts send an enter message; it clears the flag afterwards.
        found->second.fresh = true;
      }
      ContactState& state = found->second;
      // Cleared at the first accepted point of the step, not up front, so a pair that has ended
      // still holds its last points for the exit message.
      if (!state.seen) state.collisionA.contacts.clear();
      state.seen = true;
      if (trigger) continue;
      // Bullet's normal points from object 1 towards object 0; `a` wants it pointing at itself.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      // Bullet keeps one point on each surface; the midpoint reads the same from both sides.
      const glm::vec3 at = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      Collider& a = *state.a.Get();
      Collider& b = *state.b.Get();
      state.collisionA.collider = state.b;
      state.collisionA.own = state.a;
      state.collisionA.rigidBody = engine::Ref<RigidBody>(b.body_);
      // A side without a body counts as standing still: `a` at 5 along x against a static wall
      // gives 5, and Mirrored turns that into -5 for the wall.
      const glm::vec3 va = a.body_ ? a.body_->velocityBeforeStep_ : glm::vec3(0);
      const glm::vec3 vb = b.body_ ? b.body_->velocityBeforeStep_ : glm::vec3(0);
      state.collisionA.relativeVelocity = va - vb;
      state.collisionA.contacts.push_back({at, normal, distance});
    }
  }
}

namespace {

// There is no stay message for solids: a solid contact that goes on is silent until it ends.
enum class Message { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionExit };

const char* HookName(Message message) {
  switch (message) {
    case Message::kTriggerEnter:
      return "OnTriggerEnter";
    case Message::kTriggerStay:
      return "OnTriggerStay";
    case Message::kTriggerExit:
      return "OnTriggerExit";
    case Message::kCollisionEnter:
      return "OnCollisionEnter";
    case Message::kCollisionExit:
      return "OnCollisionExit";
  }
  return "contact callback";
}

// Messages are gathered first and delivered later, with listeners running in between. The
// colliders are held as Refs so that delivery can check whether they still exist.
struct Event {
  Message message;
  engine::Ref<Collider> a;
  engine::Ref<Collider> b;
  Collision collisionA;
};

// The same contact from b's side. Directions flip while positions and distances stay. `own` comes
// from `seenByA.collider`, which is empty for triggers, but trigger hooks are not handed the
// Collision.
Collision Mirrored(const Collision& seenByA, const engine::Ref<Collider>& a) {
  Collision seenByB = seenByA;
  seenByB.collider = a;
  seenByB.own = seenByA.collider;
  seenByB.rigidBody = engine::Ref<RigidBody>(a ? a->AttachedRigidBody() : nullptr);
  seenByB.relativeVelocity = -seenByA.relativeVelocity;
  for (ContactPoint& point : seenByB.contacts) point.normal = -point.normal;
  return seenByB;
}

}  // namespace

// Listener components of the collider's object and, when different, of its body's object.
const std::vector<engine::Ref<engine::Component>>& PhysicsWorld::Listeners(Collider& collider) {
  engine::GameObject& own = collider.GetGameObject();
  RigidBody* body = collider.AttachedRigidBody();
  // Null when the body sits on the collider's own object; otherwise its listeners would be
  // collected twice and hear each message twice.
  engine::GameObject* bodyObject = body && &body->GetGameObject() != &own ? &body->GetGameObject() : nullptr;
  const std::uint64_t bodyVersion = bodyObject ? bodyObject->ComponentsVersion() : 0;
  // The list is rebuilt only when the attached body or the component version of either object has
  // changed. The returned reference points into the collider, and a later call can refill it.
  if (collider.listenersBody_ == body && collider.listenersVersion_ == own.ComponentsVersion() &&
      collider.listenersBodyVersion_ == bodyVersion)
    return collider.listeners_;
  std::vector<engine::Ref<engine::Component>>& found = collider.listeners_;
  found.clear();
  auto collect = [&](engine::GameObject& object) {
    // Disabled components are collected too. Deliver tests activity at call time, so the cached
    // list does not depend on it.
    for (const auto& component : object.Components()) {
      if (dynamic_cast<ContactListener*>(component.get())) found.emplace_back(component.get());
    }
  };
  collect(own);
  if (bodyObject) collect(*bodyObject);
  collider.listenersBody_ = body;
  collider.listenersVersion_ = own.ComponentsVersion();
  collider.listenersBodyVersion_ = bodyVersion;
  return found;
}

namespace {

void Deliver(Message message, const std::vector<engine::Ref<engine::Component>>& found, Collider& receiver,
             Collider& other, const Collision& collision) {
  if (found.empty()) return;
  // A copy: a listener may add or remove components while it runs.
  const std::vector<engine::Ref<engine::Component>> listeners = found;
  for (const engine::Ref<engine::Component>& ref : listeners) {
    // The Ref can be empty by now if an earlier listener destroyed this component; that skips this
    // one listener, while an unregistered collider below stops the whole delivery.
    engine::Component* component = ref.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    // Earlier listeners may have ended the contact.
    if (!receiver.Registered() || !other.Registered()) return;
    auto* listener = dynamic_cast<ContactListener*>(component);
    // A listener that throws is logged and keeps receiving; the others still get this message.
    engine::GuardedCall(*component, HookName(message), [&] {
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
    });
  }
}

}  // namespace

// Works in two passes: first `swept_` and `contacts_` are turned into a local event list and
// brought up to date, then the listeners run. Listener code may thus change `contacts_`, as
// through ForgetContactsOf, without breaking a loop over it.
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
    // The sweep met this pair but CollectContacts did not find it touching at the end of the step,
    // so it gets both messages. For a mover that crosses A at 0.3 and stops inside B, met at 0.8,
    // the order is A enter, A exit, B enter.
    if (found == contacts_.end()) {
      events.push_back({swept.fraction,
                        {swept.state.trigger ? Message::kTriggerEnter : Message::kCollisionEnter,
                         swept.state.a, swept.state.b, swept.state.collisionA}});
      events.push_back({swept.fraction,
                        {swept.state.trigger ? Message::kTriggerExit : Message::kCollisionExit, swept.state.a,
                         swept.state.b, swept.state.collisionA}});
    } else if (found->second.fresh) {
      // Still touching at the end of the step: the enter message is sent once, from the loop
      // below, but takes its place along the path.
      found->second.pathOrder = std::min(found->second.pathOrder, swept.fraction);
    }
  }
  swept_.clear();
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    ContactState& state = it->second;
    if (!state.seen) {
      events.push_back({ContactOrder::kEnded,
                        {state.trigger ? Message::kTriggerExit : Message::kCollisionExit, state.a, state.b,
                         state.collisionA}});
      // The event above has copied what it needs; `state` dangles after the erase.
      it = contacts_.erase(it);
      continue;
    }
    if (state.fresh) {
      events.push_back({state.pathOrder,
                        {state.trigger ? Message::kTriggerEnter : Message::kCollisionEnter, state.a, state.b,
                         state.collisionA}});
    } else if (state.trigger) {
      events.push_back({ContactOrder::kStay, {Message::kTriggerStay, state.a, state.b, {}}});
    }
    state.fresh = false;
    state.pathOrder = ContactOrder::kNotSwept;
    ++it;
  }
  // Must be stable: a crossing's enter and exit share one fraction, and only their insertion order
  // keeps the enter first.
  std::stable_sort(events.begin(), events.end(),
                   [](const Ordered& x, const Ordered& y) { return x.order < y.order; });
  for (const Ordered& ordered : events) {
    const Event& event = ordered.event;
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    // A listener of an earlier event may have destroyed or unregistered either collider.
    if (!a || !b || !a->Registered() || !b->Registered()) continue;
    Deliver(event.message, Listeners(*a), *a, *b, event.collisionA);
    // Checked again because a's listeners have just run. b's listeners are looked up only now, so
    // components those calls added or removed are taken into account.
    if (!a->Registered() || !b->Registered()) continue;
    Deliver(event.message, Listeners(*b), *b, *a, Mirrored(event.collisionA, event.a));
  }
}

// Records the trigger overlaps the collider has right now, outside the step and without a message.
// `fresh` is not set, unlike in CollectContacts, so these entries do not ask for an enter message.
// A collider without its own dynamics object must have a body.
void PhysicsWorld::NoteContactsOf(Collider& collider) {
  btCollisionObject* object =
      collider.dynamicsObject_ ? collider.dynamicsObject_.get() : DynamicsAccess::Body(*collider.body_);
  // Without a broadphase handle the object is not in the Bullet world.
  if (!object || !object->getBroadphaseHandle()) return;
  struct Finder final : btCollisionWorld::ContactResultCallback {
    Finder(PhysicsWorld& physics, Collider& own) : physics_(physics), own_(own) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
      Collider* c0 = ContactCollider(*wrap0->getCollisionObject(), index0);
      Collider* c1 = ContactCollider(*wrap1->getCollisionObject(), index1);
      bool trigger = false;
      // Testing a body's object also yields points of its other child colliders, hence the check
      // against `own_`. PairReports must come before `!trigger`, as it fills the flag in.
      if (!c0 || !c1 || (c0 != &own_ && c1 != &own_) || !physics_.PairReports(*c0, *c1, trigger) ||
          !trigger || point.getDistance() > kTriggerEnterDistance)
        return 0;
      const bool swapped = c1->serial_ < c0->serial_;
      const PairKey key =
          swapped ? PairKey{c1->serial_, c0->serial_, true} : PairKey{c0->serial_, c1->serial_, true};
      // Several points can belong to one pair, and a running contact must keep its state.
      if (physics_.contacts_.contains(key)) return 0;
      ContactState state;
      state.a = engine::Ref<Collider>(swapped ? c1 : c0);
      state.b = engine::Ref<Collider>(swapped ? c0 : c1);
      state.trigger = true;
      physics_.contacts_.emplace(key, std::move(state));
      return 0;
    }
    PhysicsWorld& physics_;
    Collider& own_;
  } finder(*this, collider);
  dynamics_->world.contactTest(object, finder);
}

// Drops the pairs from either side of the key without an exit message, since DispatchContacts
// reports only the ends of entries it still finds in the map.
void PhysicsWorld::ForgetContactsOf(const Collider& collider) {
  std::erase_if(contacts_, [&](const auto& entry) {
    return entry.first.a == collider.serial_ || entry.first.b == collider.serial_;
  });
}

}  // namespace lancer::physics
