/*
 * Checks generated meshes by measuring their geometry instead of comparing them with stored data.
 * The helpers at the top walk a mesh's index list to find face directions, enclosed volume and
 * open edges; three of them take the positions separately, so a mesh bent by a blend shape can be
 * measured with the same indices. A parameterised test runs them over the closed shapes. The later
 * tests add expected sizes, the spear's bend, the sharing of meshes and the enemy rig, whose
 * offsets RestPose sums so that the assembled figure can be judged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "content/meshes/enemy_parts.h"
#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "content/meshes/spear.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

using render::Mesh;

// The result is not normalised: its direction follows the winding of triangle t and its length is
// twice the triangle's area. The indices come from the mesh but the positions from the caller, so
// p must hold at least as many vertices as the indices reach.
glm::vec3 FaceCross(const std::vector<glm::vec3>& p, const Mesh& m, std::size_t t) {
  const glm::vec3 a = p[m.indices[t * 3]], b = p[m.indices[t * 3 + 1]], c = p[m.indices[t * 3 + 2]];
  return glm::cross(b - a, c - a);
}

/// Signed volume by the divergence theorem: positive when the faces wind outwards.
double SignedVolume(const std::vector<glm::vec3>& p, const Mesh& m) {
  double volume = 0;
  for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. With corners
    // (1,0,0), (0,1,0) and (0,0,1) that is 1/6, and swapping two corners gives -1/6. The parts
    // outside a closed surface cancel, so the sum does not depend on where the origin lies.
    // Doubles keep rounding small over many triangles.
    const glm::dvec3 a = p[m.indices[t * 3]], b = p[m.indices[t * 3 + 1]], c = p[m.indices[t * 3 + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

/// Every directed edge, keyed by its end positions, must be matched by as many edges running the other
/// way: the surface is closed and its neighbouring faces agree on which side is out.
void ExpectClosed(const Mesh& m) {
  using Key = std::tuple<float, float, float, float, float, float>;
  // Keys hold positions, not indices, because vertices split to carry different normals or colours
  // have different indices at the same place. The comparison is exact, so seam vertices must be
  // computed to identical floats.
  std::map<Key, int> edges;
  for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 a = m.positions[m.indices[t * 3 + k]];
      const glm::vec3 b = m.positions[m.indices[t * 3 + (k + 1) % 3]];
      // Walking A to B adds 1 to AB and takes 1 from BA; the neighbour walking B to A does the
      // reverse, and both entries return to 0. An edge whose two ends coincide touches a single
      // key twice and cancels itself.
      ++edges[{a.x, a.y, a.z, b.x, b.y, b.z}];
      --edges[{b.x, b.y, b.z, a.x, a.y, a.z}];
    }
  }
  int open = 0;
  // A lone border edge leaves +1 under one direction and -1 under the other, so it counts as two
  // here.
  for (const auto& [edge, balance] : edges) open += balance != 0;
  EXPECT_EQ(open, 0) << m.name << ": edges without a matching opposite edge";
}

/// Faces wind so that their cross product agrees with the vertex normals.
void ExpectNormalsAgreeWithWinding(const Mesh& m, const std::vector<glm::vec3>& positions,
                                   const std::vector<glm::vec3>& normals) {
  int disagreeing = 0;
  for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
    const glm::vec3 face = FaceCross(positions, m, t);
    // A collapsed triangle has no usable direction. Its dot product would be about 0 and the test
    // below would count it as disagreeing.
    if (glm::length(face) < 1e-9f) continue;
    // Only the sign of the dot product matters, so the three normals are summed without averaging
    // or normalising.
    const glm::vec3 n =
        normals[m.indices[t * 3]] + normals[m.indices[t * 3 + 1]] + normals[m.indices[t * 3 + 2]];
    disagreeing += glm::dot(face, n) <= 0;
  }
  EXPECT_EQ(disagreeing, 0) << m.name;
}

// One shape for the parameterised test. The mesh is built by a function inside the test body, so a
// failing build shows up in its own case and not while the cases are being registered.
struct ClosedCase {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in its
// messages.
void PrintTo(const ClosedCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosedMesh : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMesh, IsWatertightWindsOutwardsAndHasBounds) {
  const std::shared_ptr<Mesh> mesh = GetParam().make();
  // These two are asserts because the helpers below index the positions without a range check, and
  // because a mesh with no triangles would pass the edge and normal checks with nothing to
  // compare.
  ASSERT_TRUE(mesh->IsValid());
  ASSERT_GT(mesh->TriangleCount(), 0u);
  ExpectClosed(*mesh);
  ExpectNormalsAgreeWithWinding(*mesh, mesh->positions, mesh->normals);
  EXPECT_GT(SignedVolume(mesh->positions, *mesh), 0) << mesh->name;
  for (const glm::vec3& p : mesh->positions) {
    EXPECT_TRUE(glm::all(glm::lessThanEqual(mesh->bounds.min, p)) &&
                glm::all(glm::lessThanEqual(p, mesh->bounds.max)));
  }
}

std::vector<ClosedCase> ClosedCases() {
  std::vector<ClosedCase> cases = {
      {"box",
       [] {
         return MakeBox({1, 2, 3});
       }},
      {"rounded_box",
       [] {
         return MakeRoundedBox({1, 0.5f, 2}, 0.2f, 4);
       }},
      {"sphere", [] { return MakeSphere(0.5f); }},
      {"capsule", [] { return MakeCapsule(0.3f, 2); }},
      {"cylinder", [] { return MakeCylinder(0.5f, 1.5f, 20, 5); }},
      {"frustum", [] { return MakeFrustum(0.5f, 0.2f, 1); }},
      {"cone", [] { return MakeFrustum(0.5f, 0, 1); }},
      {"spear", [] { return MakeSpear(); }},
  };
  for (EnemyPart part : kEnemyParts) {
    // The name is copied so that it can be edited; GoogleTest accepts only letters, digits and
    // underscores in parameter names, hence the replaced spaces.
    std::string name(EnemyPartName(part));
    for (char& ch : name) {
      if (ch == ' ') ch = '_';
    }
    // The part is captured by value, since the function runs long after the loop variable is gone.
    cases.push_back({"enemy_" + name, [part] { return MakeEnemyPart(part); }});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(All, ClosedMesh, ::testing::ValuesIn(ClosedCases()),
                         [](const auto& param) { return param.param.name; });

// A shape built with known arguments, with the extent and volume that elementary geometry gives
// for them.
struct SizeCase {
  const char* name;
  std::shared_ptr<Mesh> mesh;
  glm::vec3 half;  // expected bounds: -half..half
  double volume;
};

TEST(PrimitiveMeshes, HaveTheAskedSizeVolumeAndOutwardNormals) {
  const float pi = glm::pi<float>();
  // A rounded box whose radius is half its side is a sphere: 4/3·π·0.5³, about 0.524. The
  // capsule's length of 2 includes its caps, leaving a cylinder of 2 - 2·0.25 = 1.5 between two
  // half spheres. The cone is a frustum with top radius 0, so its volume is a third of the
  // cylinder's: π·0.25·3/3.
  const std::vector<SizeCase> cases = {
      {"box", MakeBox({1, 2, 3}), {0.5f, 1, 1.5f}, 6},
      {"rounded box", MakeRoundedBox({1, 1, 1}, 0.5f, 8), {0.5f, 0.5f, 0.5f}, 4.0 / 3 * pi * 0.125},
      {"sphere", MakeSphere(0.5f, 48, 32), {0.5f, 0.5f, 0.5f}, 4.0 / 3 * pi * 0.125},
      {"capsule",
       MakeCapsule(0.25f, 2, 48, 32),
       {0.25f, 1, 0.25f},
       pi * 0.0625 * 1.5 + 4.0 / 3 * pi * 0.015625},
      {"cylinder", MakeCylinder(0.5f, 2, 64), {0.5f, 1, 0.5f}, pi * 0.25 * 2},
      {"cone", MakeFrustum(0.5f, 0, 3, 64), {0.5f, 1.5f, 0.5f}, pi * 0.25 * 3 / 3},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(c.mesh->bounds.min[axis], -c.half[axis], 1e-4f);
      EXPECT_NEAR(c.mesh->bounds.max[axis], c.half[axis], 1e-4f);
    }
    // Flat facets cut inside the curved surface, so the volume gets a relative tolerance of 2%. A
    // 64-sided prism inscribed in a cylinder, for instance, falls about 0.16% short.
    EXPECT_NEAR(SignedVolume(c.mesh->positions, *c.mesh), c.volume, c.volume * 0.02);
    for (std::size_t i = 0; i < c.mesh->VertexCount(); ++i) {
      EXPECT_NEAR(glm::length(c.mesh->normals[i]), 1, 1e-4f);
      EXPECT_GE(glm::dot(c.mesh->normals[i], c.mesh->positions[i]), 0);  // convex about the origin
    }
  }
}

TEST(PrimitiveMeshes, PlaneFacesUp) {
  const std::shared_ptr<Mesh> plane = MakePlane(4, 2, 3, 2);
  ASSERT_TRUE(plane->IsValid());
  // 3 by 2 cells with two triangles each make 12.
  EXPECT_EQ(plane->TriangleCount(), 12u);
  for (std::size_t t = 0; t < plane->TriangleCount(); ++t)
    EXPECT_GT(FaceCross(plane->positions, *plane, t).y, 0);
  EXPECT_EQ(plane->bounds.min, glm::vec3(-2, 0, -1));
  EXPECT_EQ(plane->bounds.max, glm::vec3(2, 0, 1));
}

TEST(SpearMesh, SpansTheLancerAndBendsLikeADrawnBowAtFullWeight) {
  const SpearDef def;
  const std::shared_ptr<Mesh> spear = MakeSpear(def);
  // The weights below are set by the number 0, so the bend has to be the shape at that index.
  ASSERT_EQ(spear->BlendShapeIndex(kSpearBendShape), 0);

  // The tip's point is the highest vertex; the butt reaches the other end.
  std::size_t tip = 0;
  float lowest = 0;
  for (std::size_t i = 0; i < spear->VertexCount(); ++i) {
    if (spear->positions[i].y > spear->positions[tip].y) tip = i;
    lowest = std::min(lowest, spear->positions[i].y);
  }
  EXPECT_NEAR(spear->positions[tip].y, 1, 1e-4f);
  EXPECT_NEAR(lowest, -1, 1e-4f);
  EXPECT_FALSE(spear->colors.empty());

  testing::TestWorld world;
  auto& renderer = world.World().CreateObject("Lancer").AddComponent<render::SkinnedMeshRenderer>(spear);
  std::vector<glm::vec3> positions, normals;
  // Full weight must come last: each bake replaces the two arrays, and the checks after the loop
  // read the positions it leaves behind.
  for (float weight : {0.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(weight);
    renderer.SetBlendShapeWeight(0, weight);
    renderer.BakeMesh(positions, normals);
    ExpectNormalsAgreeWithWinding(*spear, positions, normals);
    EXPECT_GT(SignedVolume(positions, *spear), 0);
  }
  // At full weight the point lies on the arc: the axis keeps its length and the ends swing to +x.
  const float angle = glm::radians(def.bendDegrees);
  // Half the spear has length 1 and bends through the angle, so it lies on a circle of radius
  // 1/angle. The point at arc length 1 is then (r(1 - cos angle), r sin angle). At 60 degrees, for
  // example, r is 0.955 and the point lies at about (0.477, 0.827).
  const float radius = 1 / angle;
  EXPECT_NEAR(positions[tip].x, radius * (1 - std::cos(angle)), 1e-3f);
  EXPECT_NEAR(positions[tip].y, radius * std::sin(angle), 1e-3f);
  // Guards against a bend too slight to see: x passes 0.3 only from about 36 degrees upwards.
  EXPECT_GT(positions[tip].x, 0.3f);
  // The middle stays where it was, and the bent spear stays inside the mesh's bounds.
  for (std::size_t i = 0; i < spear->VertexCount(); ++i) {
    if (std::abs(spear->positions[i].y) < 1e-3f) {
      EXPECT_NEAR(glm::length(positions[i] - spear->positions[i]), 0, 1e-4f);
    }
    // The slack of 1e-5 on both sides absorbs rounding for vertices lying on the bounds.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(spear->bounds.min - 1e-5f, positions[i])));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(positions[i], spear->bounds.max + 1e-5f)));
  }
}

// One mesh per distinct set of arguments, equal to a fresh build; any differing argument is a new mesh.
TEST(SharedMeshes, OneMeshPerArgumentsEqualToAFreshBuild) {
  // Compares positions, indices and colours element by element, and blend shapes by their number
  // alone.
  const auto same = [](const Mesh& a, const Mesh& b) {
    return a.positions == b.positions && a.indices == b.indices && a.colors == b.colors &&
           a.blendShapes.size() == b.blendShapes.size();
  };
  // Comparing the returned pointers compares identity, not content: equality means that both calls
  // gave the same mesh object.
  EXPECT_EQ(SharedEnemyPart(EnemyPart::kHead), SharedEnemyPart(EnemyPart::kHead));
  EXPECT_NE(SharedEnemyPart(EnemyPart::kHead), SharedEnemyPart(EnemyPart::kHip));
  EXPECT_TRUE(same(*SharedEnemyPart(EnemyPart::kJingaHat), *MakeEnemyPart(EnemyPart::kJingaHat)));

  EXPECT_EQ(SharedSpear(), SharedSpear());
  EXPECT_NE(SharedSpear(), SharedSpear({.length = 2.5f}));
  EXPECT_NE(SharedSpear(), SharedSpear({.shaftRings = 8}));
  EXPECT_TRUE(same(*SharedSpear({.length = 2.5f}), *MakeSpear({.length = 2.5f})));

  EXPECT_EQ(SharedRoundedBox({1, 2, 3}, 0.1f), SharedRoundedBox({1, 2, 3}, 0.1f));
  EXPECT_NE(SharedRoundedBox({1, 2, 3}, 0.1f), SharedRoundedBox({1, 2, 3.5f}, 0.1f));
  EXPECT_NE(SharedRoundedBox({1, 2, 3}, 0.1f), SharedRoundedBox({1, 2, 3}, 0.2f));
  // Leaving out the last argument must not count as passing 2, so the default takes part in the
  // comparison like a given value.
  EXPECT_NE(SharedRoundedBox({1, 2, 3}, 0.1f), SharedRoundedBox({1, 2, 3}, 0.1f, 2));
  EXPECT_TRUE(same(*SharedRoundedBox({1, 2, 3}, 0.1f, 2), *MakeRoundedBox({1, 2, 3}, 0.1f, 2)));

  EXPECT_EQ(SharedSphere(0.3f, 14, 10), SharedSphere(0.3f, 14, 10));
  EXPECT_NE(SharedSphere(0.3f, 14, 10), SharedSphere(0.3f, 14, 12));
}

TEST(EnemyMeshes, RigNamesAreUniqueParentsComeFirstAndColouredPartsCarryColours) {
  std::set<std::string_view> seen;
  for (const EnemyPartSlot& slot : EnemyRig()) {
    // The parent is looked up before the slot's own name is added, so a slot naming itself as
    // parent fails too.
    EXPECT_TRUE(slot.parent.empty() || seen.count(slot.parent)) << slot.name << " before its parent";
    EXPECT_TRUE(seen.insert(slot.name).second) << slot.name << " twice";
  }
  for (EnemyPart part : {EnemyPart::kEye, EnemyPart::kEyeDot, EnemyPart::kHat, EnemyPart::kJokarHat,
                         EnemyPart::kShield, EnemyPart::kBrain}) {
    EXPECT_FALSE(MakeEnemyPart(part)->colors.empty()) << EnemyPartName(part);
  }
  // Body parts are left white for the body material to tint.
  EXPECT_TRUE(MakeEnemyPart(EnemyPart::kTorso)->colors.empty());
  // Pupils and crosses sit in front of the eye's white (towards the camera at -z).
  EXPECT_LT(MakeEnemyPart(EnemyPart::kEyeDot)->bounds.min.z, MakeEnemyPart(EnemyPart::kEye)->bounds.min.z);
  EXPECT_LT(MakeEnemyPart(EnemyPart::kEyeCross)->bounds.min.z, MakeEnemyPart(EnemyPart::kEye)->bounds.min.z);
}

/// World-space bounds of each rig part in the rest pose, by object name.
std::map<std::string_view, render::Bounds> RestPose() {
  std::map<std::string_view, glm::vec3> origin;
  std::map<std::string_view, render::Bounds> bounds;
  for (const EnemyPartSlot& slot : EnemyRig()) {
    // Works in one pass because parents come before their children; otherwise at() would throw. A
    // parent at y = 1 and a local offset of 0.5 put the slot at y = 1.5.
    origin[slot.name] = (slot.parent.empty() ? glm::vec3(0) : origin.at(slot.parent)) + slot.localPosition;
    // A slot without a mesh still passes its origin on to its children but gets no bounds.
    if (!slot.part) continue;
    const render::Bounds local = MakeEnemyPart(*slot.part)->bounds;
    bounds[slot.name] = {local.min + origin[slot.name], local.max + origin[slot.name]};
  }
  return bounds;
}

TEST(EnemyMeshes, RestPoseStandsOnTheGroundWithFaceAndHatsInPlace) {
  const auto pose = RestPose();
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& [name, box] : pose) {
    // Hats are left out so that the height measured is the body's own.
    if (name == "hat" || name == "jingaHat" || name == "JokarHat") continue;
    lowest = std::min(lowest, box.min.y);
    highest = std::max(highest, box.max.y);
  }
  EXPECT_NEAR(lowest, 0, 0.02f);
  EXPECT_NEAR(highest, 2.5f, 0.1f);
  // at() throws on a name missing from the rig, where operator[] would quietly add an empty box.
  const render::Bounds head = pose.at("head");
  for (const char* hat : {"hat", "jingaHat", "JokarHat"}) {
    // Sits on the crown: its brim a little into the head, not floating above it or sunk to the eyes.
    EXPECT_LE(pose.at(hat).min.y, head.max.y) << hat;
    EXPECT_GT(pose.at(hat).min.y, head.max.y - 0.15f) << hat;
  }
  for (const char* eye : {"LeftEye", "RightEye"}) {
    EXPECT_LT(pose.at(eye).min.z, head.min.z) << eye << " shows in front of the face";
  }
  EXPECT_LT(pose.at("LeftEyeDot").min.z, pose.at("LeftEye").min.z);
  EXPECT_LT(pose.at("shield").min.z, pose.at("torso").min.z);  // held in front of the body
}

}  // namespace
}  // namespace lancer::content
