// Paths of colliders moved by code within a step (kinematic bodies, teleported dynamic ones): a collider
// animated far in one step must still meet everything between its old and new placement.

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// Shorter moves are left to the discrete contacts, which already see the end placement.
constexpr float kMinSweep = 1e-4f;
// A move shorter than this share of the mover's width along it leaves its start and end placements
// overlapping, so the discrete contacts see what the path crosses (a sphere's waist between the two
// misses by 3% of its radius at most). Animated skeletons move by millimetres a step: sweeping each of
// their parts cost most of a level's physics.
constexpr float kSweepShareOfWidth = 0.25f;

// The shape's width along the world direction `direction` (unit), at `rotation`.
float WidthAlong(const btConvexShape& shape, const btQuaternion& rotation, const btVector3& direction) {
  const btVector3 local = direction * btMatrix3x3(rotation);  // into the shape's frame
  return (shape.localGetSupportingVertex(local) - shape.localGetSupportingVertex(-local)).dot(local);
}

struct SweepHit {
  float fraction;
  Collider* other;
  glm::vec3 point;
  glm::vec3 normal;  // from the other towards the mover
};

// Every object the cast meets, not only the first.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit SweepCollector(const RigidBody* moverBody) : moverBody_(moverBody) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return OwningBody(*object) != moverBody_;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    if (Collider* other = ContactCollider(*result.m_hitCollisionObject, index)) {
      btVector3 normal = result.m_hitNormalLocal;
      if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
      hits.push_back({result.m_hitFraction, other, ToGlm(result.m_hitPointLocal), ToGlm(normal)});
    }
    return m_closestHitFraction;  // 1: keep collecting
  }

  std::vector<SweepHit> hits;

 private:
  const RigidBody* moverBody_;
};

}  // namespace

void PhysicsWorld::SweepMovedColliders() {
  swept_.clear();
  for (Collider* mover : colliders_) {
    RigidBody* body = mover->body_;
    if (!body || !body->movedByCode_ || !mover->hasSweepFrom_ || !mover->dynamicsShape_) continue;
    const glm::vec3 move = mover->shape_.center - mover->sweepFrom_;
    const float distance = glm::length(move);
    if (distance < kMinSweep) continue;
    // By Bullet's shape type, as Bullet itself casts: cheaper than a dynamic_cast for every mover.
    if (!mover->dynamicsShape_->isConvex()) continue;
    auto* shape = static_cast<btConvexShape*>(mover->dynamicsShape_.get());
    const btVector3 direction = ToBullet(move / distance);
    const float width = std::min(WidthAlong(*shape, ToBullet(mover->sweepFromRotation_), direction),
                                 WidthAlong(*shape, ToBullet(mover->placedRotation_), direction));
    if (distance < kSweepShareOfWidth * width) continue;
    SweepCollector collector(body);
    dynamics_->world.convexSweepTest(shape, ToBullet(mover->sweepFrom_, mover->sweepFromRotation_),
                                     ToBullet(mover->shape_.center, mover->placedRotation_), collector);
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const SweepHit& x, const SweepHit& y) { return x.fraction < y.fraction; });
    for (const SweepHit& hit : collector.hits) {
      bool trigger;
      if (!PairReports(*mover, *hit.other, trigger)) continue;
      const bool swapped = hit.other->serial_ < mover->serial_;
      const PairKey key = swapped ? PairKey{hit.other->serial_, mover->serial_, trigger}
                                  : PairKey{mover->serial_, hit.other->serial_, trigger};
      // Pairs already touching before the step carry on as they are.
      if (contacts_.contains(key)) continue;
      if (std::any_of(swept_.begin(), swept_.end(), [&](const SweptPair& p) { return p.key == key; }))
        continue;
      SweptPair pair{key, {}, hit.fraction};
      pair.state.a = engine::Ref<Collider>(swapped ? hit.other : mover);
      pair.state.b = engine::Ref<Collider>(swapped ? mover : hit.other);
      pair.state.trigger = trigger;
      if (!trigger) {
        Collider& a = *pair.state.a.Get();
        Collider& b = *pair.state.b.Get();
        pair.state.collisionA.collider = pair.state.b;
        pair.state.collisionA.own = pair.state.a;
        pair.state.collisionA.rigidBody = engine::Ref<RigidBody>(b.body_);
        const glm::vec3 va = a.body_ ? a.body_->velocityBeforeStep_ : glm::vec3(0);
        const glm::vec3 vb = b.body_ ? b.body_->velocityBeforeStep_ : glm::vec3(0);
        pair.state.collisionA.relativeVelocity = va - vb;
        pair.state.collisionA.contacts.push_back({hit.point, swapped ? -hit.normal : hit.normal, 0});
      }
      swept_.push_back(std::move(pair));
    }
  }
}

}  // namespace lancer::physics
