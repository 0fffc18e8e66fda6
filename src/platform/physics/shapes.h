#pragma once
// Exact geometry of collider shapes in world space: ray, sphere-overlap and closest-point tests with no
// collision margins. Scene queries and the no-tunnelling sweep both rest on these.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace lancer::physics {

/// Axis-aligned box in world units.
struct Aabb {
  glm::vec3 min{0};
  glm::vec3 max{0};

  static Aabb Empty();
  void Grow(const Aabb& other);
  void Grow(glm::vec3 point);
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  /// Half the surface area; the cost measure of the bounding-volume hierarchy.
  float HalfArea() const;
  bool Overlaps(const Aabb& other) const;
};

enum class ShapeKind : std::uint8_t { kBox, kSphere, kCapsule, kConvex };

/// A plane n·x = offset with unit normal n pointing out of the solid.
struct Plane {
  glm::vec3 normal{0, 1, 0};
  float offset = 0;
};

/// A convex polytope: its corners, its faces (vertex indices, counter-clockwise seen from outside), one
/// outward plane per face and the faces cut into triangles. A placed hull works its planes out at the
/// first Planes() after PlaceHull (a moved collider is placed every step, queried far less often), so a
/// hull that PlaceHull writes must not be read by two threads at once.
struct ConvexHull {
  std::vector<glm::vec3> vertices;
  std::vector<std::vector<std::uint32_t>> faces;
  std::vector<std::array<std::uint32_t, 3>> triangles;

  /// One outward plane per face, in face order.
  const std::vector<Plane>& Planes() const;

 private:
  friend ConvexHull BuildHull(const std::vector<glm::vec3>& points);
  friend void PlaceHull(const ConvexHull& local, const glm::mat3& linear, glm::vec3 translation,
                        ConvexHull& out, bool sameTopology);
  mutable std::vector<Plane> planes_;
  mutable bool planesPending_ = false;
};

/// One collider's shape placed in the world. A plain value; `hull` (convex only) is owned by the collider
/// and outlives the shape while the collider is registered.
struct WorldShape {
  ShapeKind kind = ShapeKind::kBox;
  bool axisAligned = false;  // box whose axes are the world axes: skips the rotation
  glm::vec3 center{0};       // box and sphere centre
  glm::mat3 axes{1.0f};      // box: unit world directions of its local x, y, z
  glm::vec3 half{0};         // box half extents
  glm::vec3 a{0};            // capsule segment ends
  glm::vec3 b{0};
  float radius = 0;  // sphere and capsule
  const ConvexHull* hull = nullptr;
};

/// Closest entry of a ray into `shape`: `origin` plus `direction` (unit length) times t for t in
/// [0, maxDistance]. A ray that starts inside the shape does not hit it. On a hit writes the distance and
/// the outward unit normal at the entry point.
bool IntersectRay(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                  float& distance, glm::vec3& normal);
/// As above with 1 / direction per axis precomputed (infinite components for zero ones are fine).
bool IntersectRay(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, glm::vec3 inverseDirection,
                  float maxDistance, float& distance, glm::vec3& normal);
/// IntersectRay for a box (`kind` kBox), inline for the query loops: a slab test in the box's own frame.
inline bool IntersectRayBox(const WorldShape& box, glm::vec3 origin, glm::vec3 direction,
                            glm::vec3 inverseDirection, float maxDistance, float& distance,
                            glm::vec3& normal) {
  glm::vec3 o = origin - box.center;
  glm::vec3 d = direction;
  glm::vec3 inverseD = inverseDirection;
  if (!box.axisAligned) {
    o = glm::vec3(glm::dot(box.axes[0], o), glm::dot(box.axes[1], o), glm::dot(box.axes[2], o));
    d = glm::vec3(glm::dot(box.axes[0], direction), glm::dot(box.axes[1], direction),
                  glm::dot(box.axes[2], direction));
    inverseD = 1.0f / d;
  }
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = maxDistance;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (std::abs(o[i]) > box.half[i]) return false;
      continue;
    }
    const float inverse = inverseD[i];
    float t1 = (-box.half[i] - o[i]) * inverse;
    float t2 = (box.half[i] - o[i]) * inverse;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0) return false;
  distance = tNear;
  if (box.axisAligned) {
    normal = glm::vec3(0);
    normal[axis] = side;
  } else {
    normal = box.axes[axis] * side;
  }
  return true;
}

/// Ray entry into an axis-aligned box given by its bounds, with `inverse` = 1 / direction made finite
/// (Bvh::SafeInverse). Writes the distance and the axis of the entry face; a ray from inside misses.
inline bool IntersectRayAabb(const Aabb& box, glm::vec3 origin, glm::vec3 inverse, float maxDistance,
                             float& distance, int& axis) {
  const glm::vec3 t1 = (box.min - origin) * inverse;
  const glm::vec3 t2 = (box.max - origin) * inverse;
  const glm::vec3 lo = glm::min(t1, t2);
  const glm::vec3 hi = glm::max(t1, t2);
  const float tNear = std::max(std::max(lo.x, lo.y), lo.z);
  const float tFar = std::min(std::min(std::min(hi.x, hi.y), hi.z), maxDistance);
  if (!(tNear <= tFar) || tNear < 0) return false;
  distance = tNear;
  axis = tNear == lo.x ? 0 : (tNear == lo.y ? 1 : 2);
  return true;
}

/// True when the solid shape and the solid sphere share a point (touching counts).
bool OverlapsSphere(const WorldShape& shape, glm::vec3 center, float radius);
/// The point of the solid shape nearest to `point`; `point` itself when it lies inside.
glm::vec3 ClosestPoint(const WorldShape& shape, glm::vec3 point);
/// World bounds of the shape.
Aabb Bounds(const WorldShape& shape);

/// Builds a hull from `points` (any order, duplicates allowed): vertices, outward planes and triangles.
/// Fewer than four non-coplanar points give an empty hull.
ConvexHull BuildHull(const std::vector<glm::vec3>& points);
/// `local` moved by the linear map `linear` (rotation times scale) and then by `translation`, into `out`
/// (whose storage is reused). `sameTopology` says that `out` was placed from this same `local` before,
/// so its faces and triangles are kept as they are.
void PlaceHull(const ConvexHull& local, const glm::mat3& linear, glm::vec3 translation, ConvexHull& out,
               bool sameTopology = false);

}  // namespace lancer::physics
