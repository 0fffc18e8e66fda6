/*
 * Draws the physics state as overlay lines. Collider shapes and aim lines are taken in world
 * space, cut into straight segments, and each segment's two ends are projected to pixels before it
 * is added. Boxes, spheres and capsules have outlines of their own, and other shapes are reduced
 * to a box. Nothing is kept between calls, and nothing is drawn when the world has no main camera.
 */
#include "physics_view.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace lancer::desktop {
namespace {

constexpr glm::vec4 kStatic{0.3f, 1.0f, 0.4f, 0.9f};
constexpr glm::vec4 kMoving{0.2f, 0.9f, 1.0f, 0.9f};
constexpr glm::vec4 kTrigger{1.0f, 0.9f, 0.2f, 0.9f};
constexpr glm::vec4 kRay{1.0f, 0.2f, 0.9f, 1.0f};

struct Projector {
  const render::Camera& camera;
  glm::vec2 size;
  /// Top-left pixels; false behind the camera.
  bool operator()(glm::vec3 world, glm::vec2& out) const {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    if (screen.z <= 0) return false;
    // The camera's screen y grows upwards and the overlay's downwards: in a target 1000 high, y
    // 200 becomes 800.
    out = {screen.x, size.y - screen.y};
    return true;
  }
};

void Segment(const Projector& project, glm::vec3 a, glm::vec3 b, float width, glm::vec4 color,
             Overlay& overlay) {
  glm::vec2 pa, pb;
  // A segment with either end behind the camera is dropped whole, not clipped, so outlines close
  // to the camera can lose some of their lines.
  if (project(a, pa) && project(b, pb)) overlay.Line(pa, pb, width, color);
}

void Circle(const Projector& project, glm::vec3 centre, glm::vec3 u, glm::vec3 v, float radius,
            glm::vec4 color, Overlay& overlay) {
  constexpr int kSegments = 24;
  for (int s = 0; s < kSegments; ++s) {
    // Each step covers 15 degrees, and the last one ends at the full turn, which closes the ring.
    // `u` and `v` must be perpendicular unit vectors, or the ring comes out skewed.
    const float a0 = 6.2831853f * static_cast<float>(s) / kSegments;
    const float a1 = 6.2831853f * static_cast<float>(s + 1) / kSegments;
    Segment(project, centre + radius * (std::cos(a0) * u + std::sin(a0) * v),
            centre + radius * (std::cos(a1) * u + std::sin(a1) * v), 1.5f, color, overlay);
  }
}

void Outline(const Projector& project, const physics::WorldShape& shape, glm::vec4 color, Overlay& overlay) {
  switch (shape.kind) {
    case physics::ShapeKind::kBox: {
      std::array<glm::vec3, 8> corners;
      for (int c = 0; c < 8; ++c) {
        // The three bits of `c` choose the side on x, y and z: corner 5 (binary 101) is +x, -y,
        // +z.
        const glm::vec3 sign{c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f};
        corners[static_cast<std::size_t>(c)] = shape.center + shape.axes * (sign * shape.half);
      }
      for (int c = 0; c < 8; ++c) {
        for (int bit : {1, 2, 4}) {
          // Corners whose numbers differ in one bit share an edge. Starting only from the end
          // where that bit is clear draws each of the 12 edges once; corner 5, for example, joins
          // only to 7.
          if (!(c & bit)) {
            Segment(project, corners[static_cast<std::size_t>(c)], corners[static_cast<std::size_t>(c | bit)],
                    1.5f, color, overlay);
          }
        }
      }
      break;
    }
    case physics::ShapeKind::kSphere:
      Circle(project, shape.center, {1, 0, 0}, {0, 1, 0}, shape.radius, color, overlay);
      Circle(project, shape.center, {1, 0, 0}, {0, 0, 1}, shape.radius, color, overlay);
      break;
    case physics::ShapeKind::kCapsule: {
      const glm::vec3 axis = shape.b - shape.a;
      // When both ends nearly coincide there is no direction to normalize, so up is used instead.
      const glm::vec3 dir = glm::length(axis) > 1e-5f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
      // The cross product shrinks to nothing when its vectors are parallel, so an axis close to z
      // is crossed with x instead. An upright capsule gets side (1, 0, 0) and depth (0, 0, -1).
      const glm::vec3 side = std::abs(dir.z) < 0.9f ? glm::normalize(glm::cross(dir, {0, 0, 1}))
                                                    : glm::normalize(glm::cross(dir, {1, 0, 0}));
      const glm::vec3 depth = glm::cross(dir, side);
      Circle(project, shape.a, side, depth, shape.radius, color, overlay);
      Circle(project, shape.b, side, depth, shape.radius, color, overlay);
      // Full circles in the plane of the axis: the outer half of each shows the rounded cap, and
      // the inner half lies within the body.
      Circle(project, shape.a, side, dir, shape.radius, color, overlay);
      Circle(project, shape.b, side, dir, shape.radius, color, overlay);
      for (float s : {-1.0f, 1.0f}) {
        Segment(project, shape.a + s * side * shape.radius, shape.b + s * side * shape.radius, 1.5f, color,
                overlay);
      }
      break;
    }
    default: {
      // Hulls and anything else: their world bounds.
      physics::Aabb box = physics::Bounds(shape);
      physics::WorldShape asBox;
      asBox.kind = physics::ShapeKind::kBox;
      asBox.center = (box.min + box.max) * 0.5f;
      asBox.half = (box.max - box.min) * 0.5f;
      // Calls itself once at most, since the new shape is a box. Bounds from 1 to 5 on an axis
      // give centre 3 and half size 2.
      Outline(project, asBox, color, overlay);
      break;
    }
  }
}

}  // namespace

void DrawPhysicsView(engine::World& world, glm::vec2 size, Overlay& overlay) {
  const render::Camera* camera = render::Camera::Main(world);
  if (!camera) return;
  const Projector project{*camera, size};
  for (const physics::Collider* collider : world.FindObjectsByType<physics::Collider>()) {
    if (!collider->Registered() || !collider->IsActiveAndEnabled()) continue;
    const physics::RigidBody* body = collider->AttachedRigidBody();
    // The trigger test comes first, so a trigger on a moving body still gets the trigger colour.
    // Kinematic bodies share the colour of colliders without a body.
    const glm::vec4 color =
        collider->IsTrigger() ? kTrigger : (body && !body->IsKinematic() ? kMoving : kStatic);
    Outline(project, collider->Shape(), color, overlay);
  }
  std::vector<glm::vec3> points;
  for (const lancers::PlayerArrowController* lancer :
       world.FindObjectsByType<lancers::PlayerArrowController>()) {
    for (const render::LineRenderer* line : {lancer->aimLine.Get(), lancer->aimLineForMetal.Get()}) {
      if (!line || !line->IsActiveAndEnabled()) continue;
      line->WorldPositions(points);
      // Adding to `i` instead of subtracting from the unsigned size keeps an empty list from
      // wrapping round to a huge count.
      for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Segment(project, points[i], points[i + 1], 2.5f, kRay, overlay);
    }
    const physics::RaycastHit& hit = lancer->aimHit;
    glm::vec2 at, normalEnd;
    // A hit counts only if it has a collider. The normal is half a world unit long, so it looks
    // shorter with distance under a perspective camera.
    if (hit.collider && project(hit.point, at)) {
      overlay.Disc(at, 6, kRay);
      if (project(hit.point + hit.normal * 0.5f, normalEnd)) overlay.Line(at, normalEnd, 2, {1, 1, 1, 0.9f});
    }
  }
}

}  // namespace lancer::desktop
