#pragma once
// Basic closed shapes and the flat plane, built by code. Every shape is centred on its local origin
// unless it says otherwise, y up; units are world units.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh.h"

namespace lancer::content {

/// One point of a lathe profile in the (radius, y) plane, with the surface normal there.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (radial, y), unit length
};

/// A profile for Lathe, written top to bottom with the outside on the left of the direction of travel
/// turned a quarter right, i.e. the normal is the direction of travel turned a quarter counter-clockwise.
class Profile {
 public:
  /// A smooth arc about `center` from `fromDegrees` to `toDegrees` (decreasing for a bulge outwards),
  /// `steps` pieces.
  Profile& Arc(glm::vec2 center, float radius, float fromDegrees, float toDegrees, int steps);
  /// A straight, sharp-edged piece from `from` to `to` in `pieces` parts.
  Profile& Segment(glm::vec2 from, glm::vec2 to, int pieces = 1);
  /// A single point with a given normal, joined smoothly to its neighbours.
  Profile& Point(glm::vec2 at, glm::vec2 normal);

  const std::vector<ProfilePoint>& Points() const { return points_; }

 private:
  std::vector<ProfilePoint> points_;
};

/// The profile turned about the y axis in `slices` steps. A profile that starts and ends on the axis
/// gives a closed surface.
std::shared_ptr<render::Mesh> Lathe(const Profile& profile, int slices);

/// An axis-aligned box of `size` with sharp edges and one normal per face.
std::shared_ptr<render::Mesh> MakeBox(glm::vec3 size);
/// A box of `size` whose edges and corners are rounded with `radius` (clamped to half the smallest side),
/// `segments` steps per rounded edge.
std::shared_ptr<render::Mesh> MakeRoundedBox(glm::vec3 size, float radius, int segments = 4);
std::shared_ptr<render::Mesh> MakeSphere(float radius, int slices = 24, int stacks = 16);
/// Total height `height` (at least 2 * radius) along y, with hemispherical ends.
std::shared_ptr<render::Mesh> MakeCapsule(float radius, float height, int slices = 24, int stacks = 16);
/// Along y, with flat caps; `rings` splits the side into bands (for bending).
std::shared_ptr<render::Mesh> MakeCylinder(float radius, float height, int slices = 24, int rings = 1);
/// Along y, from `bottomRadius` at -height/2 to `topRadius` at +height/2 (0 gives a cone's point).
std::shared_ptr<render::Mesh> MakeFrustum(float bottomRadius, float topRadius, float height, int slices = 24);
/// A flat `width` (x) by `depth` (z) grid at y = 0, facing +y; one-sided, so not closed.
std::shared_ptr<render::Mesh> MakePlane(float width, float depth, int divisionsX = 1, int divisionsZ = 1);

}  // namespace lancer::content
