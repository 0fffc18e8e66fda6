/*
 * Turns collider settings into two forms of the same shape: a WorldShape placed in the world, and
 * a Bullet shape for dynamics. Setters store the new value and call ShapeChanged, which marks both
 * forms stale and tells the physics world if the collider is attached to one. PlaceShape and
 * MakeDynamicsShape apply the scale by the same rules in each class, so the two forms agree in
 * size. Convex hulls are costly to build, so they come from process-wide caches.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_world.h"

namespace lancer::physics {
namespace {

// Bullet keeps a margin around convex shapes for robust contacts; boxes and hulls are built so that
// shape plus margin has the exact extent, with the margin never above a fifth of the thinnest side.
constexpr float kMaxMargin = 0.04f;

// A half side of 0.5 gives the full 0.04, since a fifth of it is 0.1; a half side of 0.1 gives
// 0.02. A flat shape gets 0.
float MarginFor(float thinnestHalf) {
  return std::max(0.0f, std::min(kMaxMargin, 0.2f * thinnestHalf));
}

// Hulls computed once per point set and process: every copy of a template carries the same points, and
// Bullet's hull building cost more than the rest of a level load. Worlds on other threads share it.
template <class Value>
class HullCache {
 public:
  template <class Make>
  Value Get(const std::vector<glm::vec3>& points, glm::vec3 scale, Make&& make) {
    // The key is the raw bytes of the scale followed by those of the points, so only bit-identical
    // input in the same order shares an entry.
    std::string key(sizeof(glm::vec3) * (points.size() + 1), '\0');
    std::memcpy(key.data(), &scale, sizeof scale);
    if (!points.empty())
      std::memcpy(key.data() + sizeof scale, points.data(), sizeof(glm::vec3) * points.size());
    {
      // The lock is not held while make runs, so a slow hull does not block other threads. Two
      // threads may then build the same hull; emplace keeps the first, and each caller still gets
      // a valid result. Results are returned by value because clearing the cache would leave
      // references dangling.
      std::lock_guard lock(mutex_);
      if (auto found = entries_.find(key); found != entries_.end()) return found->second;
    }
    Value value = make();
    std::lock_guard lock(mutex_);
    // Levels made of ever new shapes must not grow it without bound.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_.emplace(std::move(key), value);
    return value;
  }

 private:
  static constexpr std::size_t kMaxEntries = 4096;
  std::mutex mutex_;
  std::unordered_map<std::string, Value> entries_;
};

// Points already shrunk by `margin`, which Bullet adds back around them. A margin of 0 means the
// points are at full size.
struct DynamicsHull {
  std::vector<btVector3> points;
  float margin = 0;
};

HullCache<ConvexHull>& LocalHulls() {
  static HullCache<ConvexHull> cache;
  return cache;
}

HullCache<DynamicsHull>& DynamicsHulls() {
  static HullCache<DynamicsHull> cache;
  return cache;
}

// Cached at scale 1 because this hull stays in local space; the collider's scale is applied later,
// when the shape is placed or its dynamics shape is made.
ConvexHull KeptHull(const std::vector<glm::vec3>& points) {
  return LocalHulls().Get(points, glm::vec3(1), [&] { return BuildHull(points); });
}

float MaxAbs(glm::vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

Collider::Collider(ShapeKind kind, ColliderDef def) : kind_(kind), def_(def) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld::Of(GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
  // physics_ is null while no physics world holds the collider, and then there is nothing to
  // remove.
  if (physics_) physics_->RemoveCollider(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
  return body_;
}

void Collider::SetTrigger(bool isTrigger) {
  if (def_.isTrigger == isTrigger) return;
  def_.isTrigger = isTrigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  def_.center = center;
  ShapeChanged();
}

// The flags are set before the world is told, so it already finds the old placement and dynamics
// shape marked stale. Without a world the flags simply stay set.
void Collider::ShapeChanged() {
  placed_ = false;
  dynamicsDirty_ = true;
  if (physics_) physics_->ColliderShapeChanged(*this);
}

// ---- Box ----

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) {
  out.kind = ShapeKind::kBox;
  out.center = WorldCenter(position, rotation, scale);
  out.axes = glm::mat3_cast(rotation);
  // An exact comparison: a quarter turn, or the equal rotation (-1, 0, 0, 0), does not count as
  // aligned.
  out.axisAligned = rotation == glm::quat(1, 0, 0, 0);
  // The absolute value keeps mirrored scales usable: size 2 at scale -3 gives a half side of 3.
  out.half = glm::abs(size_ * scale) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeDynamicsShape(glm::vec3 scale) const {
  const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // Bullet's box counts the margin inside the half extents it is given, so changing the margin
  // leaves the outer size alone.
  shape->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
  return shape;
}

// ---- Sphere ----

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) {
  out.kind = ShapeKind::kSphere;
  out.center = WorldCenter(position, rotation, scale);
  // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 at scale (1, 2, -3)
  // gives 1.5.
  out.radius = std::abs(radius_) * MaxAbs(scale);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeDynamicsShape(glm::vec3 scale) const {
  return std::make_unique<btSphereShape>(std::abs(radius_) * MaxAbs(scale));
}

// ---- Capsule ----

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

// The height includes both round caps, and the radius follows the larger scale across the axis.
// Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and a half segment of 3 - 1 =
// 2. A height too small for its caps gives a half segment of 0, which is a sphere.
void CapsuleCollider::Extent(glm::vec3 scale, float& radius, float& halfSegment) const {
  const int axis = std::clamp(direction_, 0, 2);
  float across = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != axis) across = std::max(across, std::abs(scale[i]));
  }
  radius = std::abs(radius_) * across;
  halfSegment = std::max(0.0f, std::abs(height_ * scale[axis]) * 0.5f - radius);
}

void CapsuleCollider::PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale, WorldShape& out) {
  float halfSegment;
  out.kind = ShapeKind::kCapsule;
  Extent(scale, out.radius, halfSegment);
  glm::vec3 localAxis(0);
  localAxis[std::clamp(direction_, 0, 2)] = 1;
  const glm::vec3 axis = rotation * localAxis;
  out.center = WorldCenter(position, rotation, scale);
  // a and b are the centres of the caps, not the tips. The axis has unit length because Extent has
  // already applied the scale.
  out.a = out.center - axis * halfSegment;
  out.b = out.center + axis * halfSegment;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeDynamicsShape(glm::vec3 scale) const {
  float radius, halfSegment;
  Extent(scale, radius, halfSegment);
  switch (std::clamp(direction_, 0, 2)) {
    case 0:
      // Bullet's capsule height is the distance between the cap centres, hence twice the half
      // segment and not the full height.
      return std::make_unique<btCapsuleShapeX>(radius, 2 * halfSegment);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, 2 * halfSegment);
    default:
      return std::make_unique<btCapsuleShape>(radius, 2 * halfSegment);
  }
}

// ---- Convex mesh ----

ConvexMeshCollider::ConvexMeshCollider(std::vector<glm::vec3> points, ColliderDef def)
    : Collider(ShapeKind::kConvex, def), points_(std::move(points)), localHull_(KeptHull(points_)) {}

void ConvexMeshCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  // The local hull is renewed before ShapeChanged, so whatever the world does in response works
  // with the new points. Clearing worldHullPlaced_ keeps the faces of the old hull from being
  // reused.
  localHull_ = KeptHull(points_);
  worldHullPlaced_ = false;
  ShapeChanged();
}

void ConvexMeshCollider::PlaceShape(glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                                    WorldShape& out) {
  out.kind = ShapeKind::kConvex;
  out.center = WorldCenter(position, rotation, scale);
  // Scale acts first, along the local axes, and rotation second; the other order would skew a
  // rotated hull with uneven scale.
  const glm::mat3 linear = glm::mat3_cast(rotation) * glm::mat3(scale.x, 0, 0, 0, scale.y, 0, 0, 0, scale.z);
  // A moved collider is placed every step; the faces only change with the points.
  PlaceHull(localHull_, linear, out.center, worldHull_, worldHullPlaced_);
  worldHullPlaced_ = true;
  // A borrowed pointer to this collider's own hull: it is valid while the collider lives, and the
  // next placement changes what it shows.
  out.hull = &worldHull_;
}

std::unique_ptr<btCollisionShape> ConvexMeshCollider::MakeDynamicsShape(glm::vec3 scale) const {
  auto shape = std::make_unique<btConvexHullShape>();
  if (localHull_.vertices.empty()) return shape;
  // The scale is part of the key because the margin has a fixed upper limit, so a hull shrunk at
  // one scale cannot be stretched to another.
  const DynamicsHull hull = DynamicsHulls().Get(localHull_.vertices, scale, [&] {
    DynamicsHull made;
    std::vector<glm::vec3> scaled;
    Aabb box = Aabb::Empty();
    for (glm::vec3 v : localHull_.vertices) {
      scaled.push_back(v * scale);
      box.Grow(scaled.back());
    }
    const glm::vec3 extent = box.max - box.min;
    // Shrink the hull by the margin Bullet adds back, so both see the same extent.
    btConvexHullComputer computer;
    const float margin = MarginFor(0.5f * std::min({extent.x, extent.y, extent.z}));
    // The last argument limits the shrinking to a quarter of the hull's inner radius. The result
    // is the amount really used, possibly less than `margin`, and so it is what gets stored.
    const float shrunk = computer.compute(&scaled[0].x, static_cast<int>(sizeof(glm::vec3)),
                                          static_cast<int>(scaled.size()), margin, 0.25f);
    // A negative result means the shrinking failed, and fewer than four points enclose no volume.
    // The full-size points with margin 0 keep the extent right in both cases.
    if (shrunk < 0 || computer.vertices.size() < 4) {
      for (glm::vec3 v : scaled) made.points.emplace_back(v.x, v.y, v.z);
    } else {
      for (int i = 0; i < computer.vertices.size(); ++i) made.points.push_back(computer.vertices[i]);
      made.margin = shrunk;
    }
    return made;
  });
  // Passing false puts off the bounds update, which would otherwise run for each point. It runs
  // once below, after setMargin, because the local bounds include the margin.
  for (const btVector3& point : hull.points) shape->addPoint(point, false);
  shape->setMargin(hull.margin);
  shape->recalcLocalAabb();
  return shape;
}

}  // namespace lancer::physics
