/*
 * Checks skinned mesh and line renderers as components in a small world, without building a
 * snapshot. Blend shape weights are set by index and by name, read back, and baked into vertex
 * positions. Line visibility is run from a table of cases in which activation, point count and
 * alpha vary. The last test covers how line points are turned into world positions and what an
 * index out of range does.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/line_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/test_world.h"

namespace lancer::render {
namespace {

// The two shapes move vertices along different axes, "bend" by +1 on z and "squash" by -1 on y, so
// a baked position shows how much each one contributed. Their order fixes the indices: 0 for bend,
// 1 for squash.
std::shared_ptr<Mesh> TwoShapeMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->indices = {0, 1, 2};
  mesh->blendShapes.push_back({"bend", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}});
  mesh->blendShapes.push_back({"squash", {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}}, {}});
  mesh->RecalculateBounds();
  return mesh;
}

// NaN is a case of its own because comparisons with it are false, so a plain clamp would let it
// through; it has to become 0.
TEST(SkinnedMeshWeights, AreClampedToZeroToHundred) {
  testing::TestWorld world;
  auto& r = world.World().CreateObject("lancer").AddComponent<SkinnedMeshRenderer>(TwoShapeMesh());
  struct Case {
    float set;
    float expected;
  };
  for (const Case& c :
       {Case{-5, 0}, Case{42.5f, 42.5f}, Case{150, 100}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    r.SetBlendShapeWeight(0, c.set);
    EXPECT_FLOAT_EQ(r.BlendShapeWeight(0), c.expected) << "set " << c.set;
  }
}

TEST(SkinnedMeshWeights, NamesIndicesAndBakedShape) {
  testing::TestWorld world;
  auto& r = world.World().CreateObject("lancer").AddComponent<SkinnedMeshRenderer>(TwoShapeMesh());
  // Setting by name and reading by index 1 shows that both reach the same weight.
  r.SetBlendShapeWeight("squash", 50);
  EXPECT_FLOAT_EQ(r.BlendShapeWeight(1), 50);
  EXPECT_FLOAT_EQ(r.BlendShapeWeight("bend"), 0);

  r.SetBlendShapeWeight(0, 100);
  std::vector<glm::vec3> positions, normals;
  r.BakeMesh(positions, normals);
  ASSERT_EQ(positions.size(), 3u);
  // Vertex 2 starts at (1, 1, 0); bend at 100 adds (0, 0, 1) and squash at 50 adds (0, -0.5, 0).
  EXPECT_EQ(positions[2], glm::vec3(1, 0.5f, 1));  // full bend, half squash

  // Unknown shapes, by index or by name, are refused with a warning. Reading one gives 0, and the
  // list stays at two weights instead of growing to fit index 7.
  r.SetBlendShapeWeight(7, 30);
  r.SetBlendShapeWeight("twist", 30);
  EXPECT_TRUE(world.Log().Contains(log::Level::kWarning, "no blend shape 7"));
  EXPECT_TRUE(world.Log().Contains(log::Level::kWarning, "no blend shape 'twist'"));
  EXPECT_FLOAT_EQ(r.BlendShapeWeight(7), 0);
  EXPECT_EQ(r.BlendShapeWeights().size(), 2u);
}

struct LineCase {
  const char* what;
  bool enabled;
  bool active;
  int points;
  float startAlpha;
  float endAlpha;
  float materialAlpha;  // < 0: no material
  bool visible;
};

class LineVisibility : public ::testing::TestWithParam<LineCase> {};

// A line shows when it is enabled, its object is active, it has at least two points, and neither
// the material nor the vertex colours make it fully transparent.
TEST_P(LineVisibility, FollowsActivationPointsAndAlpha) {
  const LineCase& c = GetParam();
  testing::TestWorld world;
  engine::GameObject& object = world.World().CreateObject("aim");
  auto& line = object.AddComponent<LineRenderer>();
  line.SetPositionCount(c.points);
  line.SetStartColor({0, 1, 0, c.startAlpha});
  line.SetEndColor({0, 1, 0, c.endAlpha});
  // A negative alpha leaves the line without a material, which must not hide it.
  if (c.materialAlpha >= 0) line.SetMaterial(Material::Create("Line", {0, 1, 0, c.materialAlpha}));
  line.SetEnabled(c.enabled);
  object.SetActive(c.active);
  EXPECT_EQ(line.IsVisible(), c.visible);
}

// Each hidden row breaks one of the conditions met by the first row. The vertex colours hide a
// line only when both ends have alpha 0; with 0 and 0.5 it still shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineVisibility,
    ::testing::Values(LineCase{"shown", true, true, 2, 1, 1, 1, true},
                      LineCase{"no material", true, true, 2, 1, 1, -1, true},
                      LineCase{"disabled", false, true, 2, 1, 1, 1, false},
                      LineCase{"inactive object", true, false, 2, 1, 1, 1, false},
                      LineCase{"one point", true, true, 1, 1, 1, 1, false},
                      LineCase{"material fully transparent", true, true, 5, 1, 1, 0, false},
                      LineCase{"vertex colours transparent", true, true, 2, 0, 0, 1, false},
                      LineCase{"one end opaque", true, true, 2, 0, 0.5f, 1, true}),
    [](const auto& param) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "no material"
      // becomes "no_material". The rows need descriptions that stay distinct after this.
      std::string name = param.param.what;
      for (char& ch : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(LineRendererPoints, LocalPointsFollowTheObjectAndBadIndicesAreRefused) {
  testing::TestWorld world;
  engine::GameObject& object = world.World().CreateObject("aim");
  object.GetTransform().SetPosition({10, 0, 0});
  object.GetTransform().SetLocalScale({2, 2, 2});
  auto& line = object.AddComponent<LineRenderer>();
  line.SetPositions(std::vector<glm::vec3>{{0, 0, 0}, {0, 1, 0}});
  // There are two points, so index 5 is refused with a warning, and the list checked below still
  // has its two original points.
  line.SetPosition(5, {9, 9, 9});
  EXPECT_TRUE(world.Log().Contains(log::Level::kWarning, "position 5 out of range"));

  std::vector<glm::vec3> points;
  // Points are in world space by default, so the object's position and scale do not touch them.
  line.WorldPositions(points);
  EXPECT_EQ(points, (std::vector<glm::vec3>{{0, 0, 0}, {0, 1, 0}}));
  line.SetUseWorldSpace(false);
  line.WorldPositions(points);
  // Now (0, 1, 0) is scaled by 2 and moved by 10 on x, which gives (10, 2, 0). The vector is
  // reused, so two points here also show that WorldPositions replaces its contents rather than
  // appending.
  EXPECT_EQ(points, (std::vector<glm::vec3>{{10, 0, 0}, {10, 2, 0}}));
}

}  // namespace
}  // namespace lancer::render
