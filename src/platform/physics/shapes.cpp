/*
 * Answers ray, sphere-overlap, closest-point and bounds queries on a placed WorldShape, and builds
 * and places the convex hulls those queries read. Each public query switches on the shape kind and
 * hands the work to a helper or a short inline case. Overlap rests on the closest-point helpers. A
 * ray query writes its distance and normal only on a hit, so a miss leaves the caller's values
 * alone. Hull planes have two routes: BuildHull computes them at once, while PlaceHull only marks
 * them pending and the next Planes() call fills them in.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/geometric.hpp>

namespace lancer::physics {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Entry t of a ray into a sphere, for an origin outside it.
bool RaySphere(glm::vec3 center, float radius, glm::vec3 origin, glm::vec3 direction, float& t) {
  // The direction must have unit length, or b is not a distance along the ray. With the centre 10
  // ahead and radius 2, b = -10, the perpendicular part is 0, the discriminant is 4 and t = 10 - 2
  // = 8.
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  // Distance to the closest approach, computed directly to avoid cancelling |m|² against r².
  const glm::vec3 perpendicular = m - b * direction;
  const float discriminant = radius * radius - glm::dot(perpendicular, perpendicular);
  if (discriminant < 0) return false;
  t = -b - std::sqrt(discriminant);
  // A negative t means that the near crossing lies behind the origin, which counts as a miss.
  return t >= 0;
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point) {
  const glm::vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // A segment of no length would divide by zero below; both ends are the same point, so either
  // will do.
  if (length2 <= 0) return a;
  // The clamp turns the nearest point of the infinite line into that of the segment. For a =
  // (0,0,0), b = (4,0,0) and point (5,1,0), 20 / 16 = 1.25 becomes 1, which gives b.
  const float s = std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f);
  return a + s * ab;
}

float DistanceSquared(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

bool RayCapsule(const WorldShape& capsule, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                float& distance, glm::vec3& normal) {
  const float r = capsule.radius;
  // The distance to the segment decides whether the origin is inside the whole capsule. This must
  // come first, because an origin inside one part can still see an entry into another.
  if (DistanceSquared(ClosestOnSegment(capsule.a, capsule.b, origin), origin) < r * r) return false;
  // The first entry into the union is the earliest of: the side of the finite cylinder, either end sphere.
  float best = kInf;
  const glm::vec3 ba = capsule.b - capsule.a;
  const glm::vec3 oa = origin - capsule.a;
  const float baba = glm::dot(ba, ba);
  const float bard = glm::dot(ba, direction);
  const float baoa = glm::dot(ba, oa);
  const float a = baba - bard * bard;
  // Here a is |ba|² times the squared sine of the angle between ray and axis. It vanishes for a
  // ray along the axis, and for a capsule whose ends coincide; the end spheres alone then decide.
  if (a > 1e-12f * baba) {
    // Quadratic for the infinite cylinder, multiplied through by |ba|² so that the axis need not
    // be normalised. With a = (0,0,0), b = (0,2,0), r = 0.5 and a ray from (-3,1,0) along +x: a =
    // 4, b = -12, c = 35, h = 4 and t = (12 - 2) / 4 = 2.5.
    const float b = baba * glm::dot(direction, oa) - baoa * bard;
    const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = b * b - a * c;
    if (h >= 0) {
      const float t = (-b - std::sqrt(h)) / a;
      // Position along the axis, scaled by |ba|²: 0 at one end and baba at the other. Hits outside
      // that range belong to the end spheres.
      const float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba) best = t;
    }
  }
  float t;
  if (RaySphere(capsule.a, r, origin, direction, t)) best = std::min(best, t);
  if (RaySphere(capsule.b, r, origin, direction, t)) best = std::min(best, t);
  if (!(best <= maxDistance)) return false;
  distance = best;
  const glm::vec3 point = origin + best * direction;
  // The axis point nearest to the hit gives the right normal for the side and for both round ends.
  normal = glm::normalize(point - ClosestOnSegment(capsule.a, capsule.b, point));
  return true;
}

bool RayConvex(const ConvexHull& hull, glm::vec3 origin, glm::vec3 direction, float maxDistance,
               float& distance, glm::vec3& normal) {
  // Clips the ray against one face plane after another: planes it faces raise tNear, planes it
  // leaves lower tFar. For a cube of half size 1 and a ray from (-3,0,0) along +x, the -x face
  // gives tNear = 2 and the +x face caps tFar at 4.
  float tNear = -kInf;
  float tFar = maxDistance;
  const Plane* entry = nullptr;
  for (const Plane& plane : hull.Planes()) {
    const float denominator = glm::dot(plane.normal, direction);
    const float height = glm::dot(plane.normal, origin) - plane.offset;
    // A ray parallel to the face never crosses it, so only the side the origin lies on matters.
    if (denominator == 0) {
      if (height > 0) return false;
      continue;
    }
    const float t = -height / denominator;
    if (denominator < 0) {
      if (t > tNear) {
        tNear = t;
        entry = &plane;
      }
    } else {
      tFar = std::min(tFar, t);
    }
    if (tNear > tFar) return false;
  }
  // For an origin inside the hull every entry crossing lies behind it, so tNear is negative and
  // the ray misses.
  if (!entry || tNear < 0) return false;
  distance = tNear;
  normal = entry->normal;
  return true;
}

// Ericson, Real-Time Collision Detection 5.1.5.
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Finds which corner, edge or face region the point projects into, testing corners before the
  // edges that use them.
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // Since d1 - d3 equals |ab|², the quotient is the fraction of the way from a to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Past every corner and edge test the projection lies within the face, and va, vb and vc are its
  // unnormalised barycentric weights.
  const float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

glm::vec3 ClosestOnHull(const ConvexHull& hull, glm::vec3 point) {
  bool inside = true;
  for (const Plane& plane : hull.Planes()) {
    if (glm::dot(plane.normal, point) > plane.offset) {
      inside = false;
      break;
    }
  }
  // The triangles are only the surface, so without this exit an inside point would be moved out to
  // the nearest face.
  if (inside) return point;
  glm::vec3 best = point;
  float bestDistance = kInf;
  for (const auto& triangle : hull.triangles) {
    const glm::vec3 candidate = ClosestOnTriangle(point, hull.vertices[triangle[0]],
                                                  hull.vertices[triangle[1]], hull.vertices[triangle[2]]);
    const float d = DistanceSquared(candidate, point);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

glm::vec3 ClosestOnBox(const WorldShape& box, glm::vec3 point) {
  const glm::vec3 r = point - box.center;
  glm::vec3 result = box.center;
  for (int i = 0; i < 3; ++i) {
    // Measures the offset along each box axis and limits it to the half extent: 3 along an axis of
    // half extent 1 becomes 1. Half extents must not be negative, as std::clamp needs ordered
    // bounds.
    const float along = std::clamp(glm::dot(box.axes[i], r), -box.half[i], box.half[i]);
    result += along * box.axes[i];
  }
  return result;
}

// Newell's normal: robust for polygons with nearly collinear corners.
Plane FacePlane(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& face) {
  glm::vec3 n(0);
  glm::vec3 centroid(0);
  for (std::size_t i = 0; i < face.size(); ++i) {
    const glm::vec3 p = vertices[face[i]];
    const glm::vec3 q = vertices[face[(i + 1) % face.size()]];
    // The sum over all edges, closed by the modulo above, has twice the face's area as its length.
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), towards a viewer who sees them
    // counter-clockwise.
    n += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    centroid += p;
  }
  centroid /= static_cast<float>(face.size());
  n = glm::normalize(n);
  float offset = glm::dot(n, centroid);
  // A face plane must have every corner on or behind it; take the outermost one.
  for (std::uint32_t index : face) offset = std::max(offset, glm::dot(n, vertices[index]));
  return {n, offset};
}

// Needs at least one vertex for the average below. It must not call Planes(), which still has its
// pending flag set while this runs and would recurse.
void FinishHull(const ConvexHull& hull, std::vector<Plane>& planes) {
  planes.clear();
  for (const auto& face : hull.faces) planes.push_back(FacePlane(hull.vertices, face));
  // Orient planes away from the interior, whatever winding the faces came with.
  glm::vec3 inside(0);
  // The average of the corners lies inside a convex solid, so it serves as the reference point for
  // every face.
  for (glm::vec3 v : hull.vertices) inside += v;
  inside /= static_cast<float>(hull.vertices.size());
  for (Plane& plane : planes) {
    // Negating normal and offset together keeps the same plane and swaps its sides. A cube's top
    // face at y = 1 with normal (0,-1,0) has offset -1; the centre gives 0 > -1, so it becomes
    // (0,1,0) with offset 1. A mirroring transform in PlaceHull reverses the winding and relies on
    // this.
    if (glm::dot(plane.normal, inside) > plane.offset) {
      plane.normal = -plane.normal;
      plane.offset = -plane.offset;
    }
  }
}

}  // namespace

const std::vector<Plane>& ConvexHull::Planes() const {
  if (planesPending_) {
    FinishHull(*this, planes_);
    planesPending_ = false;
  }
  return planes_;
}

Aabb Aabb::Empty() {
  // Inverted infinite bounds are the neutral start for Grow: the first point added becomes both
  // min and max.
  return {glm::vec3(kInf), glm::vec3(-kInf)};
}

void Aabb::Grow(const Aabb& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

void Aabb::Grow(glm::vec3 point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

float Aabb::HalfArea() const {
  // An empty box has extents of minus infinity, whose products would be plus infinity; the clamp
  // makes its area 0. Extents 1, 2, 3 give 2 + 6 + 3 = 11.
  const glm::vec3 e = glm::max(max - min, glm::vec3(0));
  return e.x * e.y + e.y * e.z + e.z * e.x;
}

bool Aabb::Overlaps(const Aabb& other) const {
  return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
         min.z <= other.max.z && max.z >= other.min.z;
}

bool IntersectRay(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                  float& distance, glm::vec3& normal) {
  // The inverse serves only the box case; the other kinds ignore it.
  return IntersectRay(shape, origin, direction, 1.0f / direction, maxDistance, distance, normal);
}

bool IntersectRay(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, glm::vec3 inverseDirection,
                  float maxDistance, float& distance, glm::vec3& normal) {
  switch (shape.kind) {
    case ShapeKind::kBox:
      return IntersectRayBox(shape, origin, direction, inverseDirection, maxDistance, distance, normal);
    case ShapeKind::kSphere: {
      if (DistanceSquared(origin, shape.center) < shape.radius * shape.radius) return false;
      float t;
      if (!RaySphere(shape.center, shape.radius, origin, direction, t) || t > maxDistance) return false;
      distance = t;
      normal = glm::normalize(origin + t * direction - shape.center);
      return true;
    }
    case ShapeKind::kCapsule:
      return RayCapsule(shape, origin, direction, maxDistance, distance, normal);
    case ShapeKind::kConvex:
      return shape.hull && RayConvex(*shape.hull, origin, direction, maxDistance, distance, normal);
  }
  return false;
}

bool OverlapsSphere(const WorldShape& shape, glm::vec3 center, float radius) {
  switch (shape.kind) {
    case ShapeKind::kBox:
      return DistanceSquared(ClosestOnBox(shape, center), center) <= radius * radius;
    case ShapeKind::kSphere: {
      // Adding the radii reduces the test to a distance between centres: radii 0.5 and 1 compare
      // against 1.5² = 2.25.
      const float reach = shape.radius + radius;
      return DistanceSquared(shape.center, center) <= reach * reach;
    }
    case ShapeKind::kCapsule: {
      const float reach = shape.radius + radius;
      return DistanceSquared(ClosestOnSegment(shape.a, shape.b, center), center) <= reach * reach;
    }
    case ShapeKind::kConvex:
      return shape.hull && DistanceSquared(ClosestOnHull(*shape.hull, center), center) <= radius * radius;
  }
  return false;
}

glm::vec3 ClosestPoint(const WorldShape& shape, glm::vec3 point) {
  switch (shape.kind) {
    case ShapeKind::kBox:
      return ClosestOnBox(shape, point);
    case ShapeKind::kSphere: {
      const glm::vec3 offset = point - shape.center;
      const float length = glm::length(offset);
      // Returning early also keeps a zero length out of the division. Otherwise the offset shrinks
      // to the surface: radius 2 at distance 5 scales it by 0.4.
      return length <= shape.radius ? point : shape.center + offset * (shape.radius / length);
    }
    case ShapeKind::kCapsule: {
      const glm::vec3 axisPoint = ClosestOnSegment(shape.a, shape.b, point);
      const glm::vec3 offset = point - axisPoint;
      const float length = glm::length(offset);
      return length <= shape.radius ? point : axisPoint + offset * (shape.radius / length);
    }
    case ShapeKind::kConvex:
      return shape.hull ? ClosestOnHull(*shape.hull, point) : point;
  }
  return point;
}

Aabb Bounds(const WorldShape& shape) {
  switch (shape.kind) {
    case ShapeKind::kBox: {
      // Absolute values add up the reach of the three axes whatever their signs. A box of half
      // extents 1 turned 45° about z reaches 0.707 + 0.707 = 1.414 along x.
      const glm::vec3 extent = glm::abs(shape.axes[0]) * shape.half.x +
                               glm::abs(shape.axes[1]) * shape.half.y +
                               glm::abs(shape.axes[2]) * shape.half.z;
      return {shape.center - extent, shape.center + extent};
    }
    case ShapeKind::kSphere:
      return {shape.center - glm::vec3(shape.radius), shape.center + glm::vec3(shape.radius)};
    case ShapeKind::kCapsule:
      return {glm::min(shape.a, shape.b) - glm::vec3(shape.radius),
              glm::max(shape.a, shape.b) + glm::vec3(shape.radius)};
    case ShapeKind::kConvex: {
      Aabb box = Aabb::Empty();
      // With no hull, the result stays the empty box, which overlaps no finite box.
      if (shape.hull) {
        for (glm::vec3 v : shape.hull->vertices) box.Grow(v);
      }
      return box;
    }
  }
  return Aabb::Empty();
}

ConvexHull BuildHull(const std::vector<glm::vec3>& points) {
  ConvexHull hull;
  // Fewer than four points enclose no volume, and the check also guards points[0] below.
  if (points.size() < 4) return hull;
  btConvexHullComputer computer;
  // The stride lets Bullet read the packed vectors in place; the two zeros ask for no shrinking of
  // the hull.
  computer.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0, 0);
  if (computer.faces.size() < 4) return hull;
  // The copy keeps Bullet's vertex order, because the face indices taken from its edges refer to
  // it.
  for (int i = 0; i < computer.vertices.size(); ++i) {
    const btVector3& v = computer.vertices[i];
    hull.vertices.emplace_back(v.x(), v.y(), v.z());
  }
  for (int i = 0; i < computer.faces.size(); ++i) {
    std::vector<std::uint32_t> face;
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[i]];
    const btConvexHullComputer::Edge* edge = first;
    do {
      face.push_back(static_cast<std::uint32_t>(edge->getSourceVertex()));
      edge = edge->getNextEdgeOfFace();
    } while (edge != first);
    // Cuts the convex face into a fan around its first corner: five corners give (0,1,2), (0,2,3)
    // and (0,3,4). This has to happen before the face is moved away.
    for (std::size_t k = 1; k + 1 < face.size(); ++k)
      hull.triangles.push_back({face[0], face[k], face[k + 1]});
    hull.faces.push_back(std::move(face));
  }
  FinishHull(hull, hull.planes_);
  return hull;
}

void PlaceHull(const ConvexHull& local, const glm::mat3& linear, glm::vec3 translation, ConvexHull& out,
               bool sameTopology) {
  out.vertices.resize(local.vertices.size());
  for (std::size_t i = 0; i < local.vertices.size(); ++i)
    out.vertices[i] = linear * local.vertices[i] + translation;
  // Faces and triangles are indices, which no transform changes, so a repeat placement can skip
  // copying them.
  if (!sameTopology) {
    out.faces = local.faces;
    out.triangles = local.triangles;
  }
  out.planes_.clear();
  // A hull without vertices is not marked pending, since FinishHull would divide by their count.
  out.planesPending_ = !out.vertices.empty();
}

}  // namespace lancer::physics
