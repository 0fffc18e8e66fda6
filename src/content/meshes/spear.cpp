#include "content/meshes/spear.h"

#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/primitives.h"

namespace lancer::content {
namespace {

constexpr Color kWood{0.86f, 0.6f, 0.36f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.22f, 1};
constexpr Color kSteel{0.82f, 0.87f, 0.93f, 1};

glm::mat4 At(float y) {
  return glm::translate(glm::mat4(1), {0, y, 0});
}

}  // namespace

std::shared_ptr<render::Mesh> MakeSpear(const SpearDef& def) {
  const float half = def.length * 0.5f;
  const float buttRadius = def.shaftRadius * 1.45f;
  const float collarHeight = def.shaftRadius * 1.6f;
  const float tipBase = half - def.tipLength;
  const float shaftBottom = -half + buttRadius;
  const float shaftTop = tipBase - collarHeight * 0.5f;

  MeshBuilder builder;
  builder.SetColor(kWood);
  builder.Append(*MakeCylinder(def.shaftRadius, shaftTop - shaftBottom, def.slices, def.shaftRings),
                 At((shaftTop + shaftBottom) * 0.5f));
  builder.SetColor(kGold);
  builder.Append(*MakeSphere(buttRadius, def.slices, 10), At(-half + buttRadius));
  builder.Append(*MakeCylinder(def.shaftRadius * 1.5f, collarHeight, def.slices, 1), At(tipBase));
  builder.SetColor(kSteel);
  // A leaf-shaped point: a bulge just above the collar, then a straight taper to the tip.
  Profile tip;
  const float bulge = def.tipLength * 0.3f;
  tip.Segment({0, def.tipLength}, {def.tipRadius, bulge}, 3).Arc({0, bulge}, def.tipRadius, 0, -90, 4);
  builder.Append(*Lathe(tip, def.slices), At(tipBase));  // the point lands on y = length / 2

  // Bend about a centre of curvature on +x so that a point at height y on the axis ends at angle y / R.
  const float angle = glm::radians(def.bendDegrees);
  const float radius = half / angle;
  const render::Mesh& straight = builder.Peek();
  render::BlendShape bend{kSpearBendShape, {}, {}};
  bend.deltaPositions.reserve(straight.positions.size());
  bend.deltaNormals.reserve(straight.positions.size());
  for (std::size_t i = 0; i < straight.positions.size(); ++i) {
    const glm::vec3 p = straight.positions[i];
    const glm::vec3 n = straight.normals[i];
    const float theta = p.y / radius;
    const float c = std::cos(theta), s = std::sin(theta);
    const float r = radius - p.x;
    const glm::vec3 bent{radius - r * c, r * s, p.z};
    const glm::vec3 bentNormal{n.x * c + n.y * s, -n.x * s + n.y * c, n.z};
    bend.deltaPositions.push_back(bent - p);
    bend.deltaNormals.push_back(bentNormal - n);
  }
  builder.AddBlendShape(std::move(bend));
  return builder.Build("spear");
}

}  // namespace lancer::content
