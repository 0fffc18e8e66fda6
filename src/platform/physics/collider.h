#pragma once
// Collider components: box, sphere, capsule and convex mesh. A collider registers with its world's
// PhysicsWorld while it is live (enabled on an active object) and leaves it when it stops being live.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/physics/shapes.h"

class btCollisionShape;
class btCollisionObject;

namespace lancer::physics {

class PhysicsWorld;
class RigidBody;

/// Settings shared by every collider.
struct ColliderDef {
  /// Offset of the shape's centre from the object's origin, in the object's local axes (scaled with it).
  glm::vec3 center{0};
  /// A trigger reports overlaps and is not pushed or pushing.
  bool isTrigger = false;
};

/// Base of the shape components. The enable flag is the component's own (SetEnabled); the layer is the
/// object's. The world shape follows the object's world placement as of the physics world's last sync
/// (each fixed step, the first query of each frame, PhysicsWorld::SyncTransforms). Main thread only.
class Collider : public engine::Component {
 public:
  ~Collider() override;

  ShapeKind Kind() const { return kind_; }
  bool IsTrigger() const { return def_.isTrigger; }
  void SetTrigger(bool isTrigger);
  glm::vec3 Center() const { return def_.center; }
  void SetCenter(glm::vec3 center);

  /// The rigid body this collider moves with (on its object or the nearest ancestor with one), or nullptr,
  /// as resolved at the last fixed step.
  RigidBody* AttachedRigidBody() const;
  /// The exact shape in world space as of the last sync.
  const WorldShape& Shape() const { return shape_; }
  /// World bounds as of the last sync.
  Aabb Bounds() const { return physics::Bounds(shape_); }
  /// Nearest point of the solid shape to `point` (the point itself when inside), as of the last sync.
  glm::vec3 ClosestPoint(glm::vec3 point) const { return physics::ClosestPoint(shape_, point); }
  /// True while registered with a physics world.
  bool Registered() const { return physics_ != nullptr; }

 protected:
  Collider(ShapeKind kind, ColliderDef def);

  void OnEnable() override;
  void OnDisable() override;

  /// Writes the world shape for an object placed at `position`, `rotation`, with world scale `scale`.
  virtual void PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) = 0;
  /// A Bullet shape with the same extent, in the collider's own frame (centred, unrotated), for `scale`.
  virtual std::unique_ptr<btCollisionShape> MakeDynamicsShape(glm::vec3 scale) const = 0;
  /// Tells the physics world the shape's parameters changed.
  void ShapeChanged();
  /// Centre of the shape in world space for an object placed as given.
  glm::vec3 WorldCenter(glm::vec3 position, glm::quat rotation, glm::vec3 scale) const {
    return position + rotation * (scale * def_.center);
  }

 private:
  friend class PhysicsWorld;
  friend class PairFilter;

  ShapeKind kind_;
  ColliderDef def_;
  WorldShape shape_;

  // Owned by the PhysicsWorld while registered.
  PhysicsWorld* physics_ = nullptr;
  std::int32_t slot_ = -1;    // index in the world's dense collider arrays
  std::uint64_t serial_ = 0;  // registration order, for deterministic contact order
  int treeLayer_ = -1;        // layer whose query tree holds it
  bool placed_ = false;       // shape_ matches placement_ and the parameters
  glm::vec3 placedPosition_{0};
  glm::quat placedRotation_{1, 0, 0, 0};
  glm::vec3 placedScale_{1};
  std::unique_ptr<btCollisionShape> dynamicsShape_;
  std::unique_ptr<btCollisionObject> dynamicsObject_;  // own object when static or a trigger
  glm::vec3 dynamicsScale_{0};
  bool dynamicsDirty_ = true;
  RigidBody* body_ = nullptr;  // attached body, resolved at each sync
  glm::vec3 sweepFrom_{0};     // world centre and rotation at the end of the last step
  glm::quat sweepFromRotation_{1, 0, 0, 0};
  bool hasSweepFrom_ = false;
  std::int32_t childIndex_ = -1;   // index in the body's compound shape
  glm::vec3 compoundPosition_{0};  // placement in the body's frame when the compound was built
  glm::quat compoundRotation_{1, 0, 0, 0};
  // Contact listeners of the object and of the body's object, found when their components last changed:
  // looking them up per message cost more than the messages.
  std::vector<engine::Ref<engine::Component>> listeners_;
  const RigidBody* listenersBody_ = nullptr;
  std::uint64_t listenersVersion_ = ~std::uint64_t{0};
  std::uint64_t listenersBodyVersion_ = ~std::uint64_t{0};
  // Whether it had listeners when the step last looked: the pair filter leaves out trigger pairs that
  // nobody hears.
  bool heard_ = false;
};

/// A box of `size` (full edge lengths, scaled by the object's world scale). Default 1×1×1.
class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(glm::vec3 size = glm::vec3(1), ColliderDef def = {})
      : Collider(ShapeKind::kBox, def), size_(size) {}
  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 size);

 protected:
  void PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) override;
  std::unique_ptr<btCollisionShape> MakeDynamicsShape(glm::vec3 scale) const override;

 private:
  glm::vec3 size_;
};

/// A sphere of `radius`, scaled by the largest of the object's world scale components. Default 0.5.
class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, ColliderDef def = {})
      : Collider(ShapeKind::kSphere, def), radius_(radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) override;
  std::unique_ptr<btCollisionShape> MakeDynamicsShape(glm::vec3 scale) const override;

 private:
  float radius_;
};

/// A capsule along local axis `direction` (0 x, 1 y, 2 z) of total `height` (caps included, at least
/// 2 × radius) and `radius`. Defaults: radius 0.5, height 2, along y.
class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1, ColliderDef def = {})
      : Collider(ShapeKind::kCapsule, def), radius_(radius), height_(height), direction_(direction) {}
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int direction);

 protected:
  void PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) override;
  std::unique_ptr<btCollisionShape> MakeDynamicsShape(glm::vec3 scale) const override;

 private:
  /// World radius and half length of the core segment for `scale`.
  void Extent(glm::vec3 scale, float& radius, float& halfSegment) const;

  float radius_;
  float height_;
  int direction_;
};

/// The convex hull of `points` (local space, around the centre). Fewer than four non-coplanar points give
/// a collider that nothing hits.
class ConvexMeshCollider final : public Collider {
 public:
  explicit ConvexMeshCollider(std::vector<glm::vec3> points = {}, ColliderDef def = {});
  const std::vector<glm::vec3>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

 protected:
  void PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) override;
  std::unique_ptr<btCollisionShape> MakeDynamicsShape(glm::vec3 scale) const override;

 private:
  std::vector<glm::vec3> points_;
  ConvexHull localHull_;
  ConvexHull worldHull_;
  bool worldHullPlaced_ = false;  // worldHull_ has localHull_'s faces
};

}  // namespace lancer::physics
