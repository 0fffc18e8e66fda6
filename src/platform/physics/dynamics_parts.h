#pragma once
// Bullet objects behind PhysicsWorld; private to the physics folder.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace lancer::physics {

class PhysicsWorld;
class Collider;
class RigidBody;

/// What a Bullet collision object's user index says it stands for.
enum class ObjectKind : int { kCollider = 1, kBody = 2 };

inline ObjectKind KindOf(const btCollisionObject& object) {
  return static_cast<ObjectKind>(object.getUserIndex());
}
inline void SetKind(btCollisionObject& object, ObjectKind kind) {
  object.setUserIndex(static_cast<int>(kind));
}

/// Broadphase filter: the layer matrix, and no pair without a rigid body or within one body.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& physics) : physics_(physics) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsWorld& physics_;
};

/// Owned by one PhysicsWorld; members are destroyed in reverse order, the world first.
struct DynamicsParts {
  explicit DynamicsParts(const PhysicsWorld& physics)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        filter(physics) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
};

/// The Bullet objects behind the wrapper's classes, for the physics folder and its tests only: the
/// public headers keep Bullet out of sight.
struct DynamicsAccess {
  static btDiscreteDynamicsWorld& World(const PhysicsWorld& physics);
  /// The Bullet body while the component is live, else nullptr.
  static btRigidBody* Body(const RigidBody& body);
  /// The solid colliders in the body's compound shape, in child-shape order.
  static const std::vector<Collider*>& CompoundChildren(const RigidBody& body);
};

/// The body a Bullet object moves with (its own body, or a trigger's attached body), or nullptr.
RigidBody* OwningBody(const btCollisionObject& object);
/// The collider of `object` that made a contact point with child index `index`, or nullptr.
Collider* ContactCollider(const btCollisionObject& object, int index);

}  // namespace lancer::physics
