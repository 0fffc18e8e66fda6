/*
 * Checks raycasts, sphere overlaps and closest-point calls against colliders whose geometry can be
 * worked out by hand. A parameterised test builds a collider from a table row, casts a ray at it
 * and feeds the hit into the other two kinds of query, so that they have to agree on one surface.
 * The tests on the shared fixture cover moved and reshaped hulls, layer and trigger filters, ties
 * and degenerate input. Where a transform changes after the collider exists, a sync or a stepped
 * frame comes before the next query. The last test works on the static table of layer names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/test_world.h"

namespace lancer::physics {
namespace {

using engine::GameObject;

class Query : public ::testing::Test {
 protected:
  // The object gets its position before the component is added, so the collider starts out where
  // the test wants it. The remaining arguments go to the constructor of T; without any, a
  // BoxCollider is a unit cube, as the distance 2.5 to a box centred at x = 3 shows.
  template <class T, class... Args>
  T& Spawn(const std::string& name, glm::vec3 position, Args&&... args) {
    GameObject& object = world_.World().CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<T>(std::forward<Args>(args)...);
  }
  PhysicsWorld& Physics() { return PhysicsWorld::Of(world_.World()); }
  // Reduces a cast of length 100 to the name of the first object hit. A miss gives "none", so no
  // test object may itself have that name.
  std::string FirstHit(glm::vec3 origin, glm::vec3 direction, LayerMask mask = LayerMask::All(),
                       QueryTriggers triggers = QueryTriggers::kUseGlobal) {
    RaycastHit hit;
    if (!Physics().Raycast(origin, direction, hit, 100, mask, triggers)) return "none";
    return hit.collider->GetGameObject().Name();
  }

  testing::TestWorld world_;
};

// One row of the shape table. The distance is in world units and not in multiples of direction,
// which need not have unit length.
struct ShapeCase {
  std::string name;
  // A factory and not a finished collider, because the test makes a new world for each row.
  std::function<Collider&(engine::World&)> make;
  glm::vec3 origin;
  glm::vec3 direction;
  float distance;
  glm::vec3 normal;
};

class ShapeQuery : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeQuery, RayHitsTheTrueShapeAndMissesFromInside) {
  testing::TestWorld test;
  const ShapeCase& c = GetParam();
  Collider& collider = c.make(test.World());
  PhysicsWorld& physics = PhysicsWorld::Of(test.World());
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit, 100));
  EXPECT_EQ(hit.collider.Get(), &collider);
  EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-5f)
      << hit.normal.x << "," << hit.normal.y << "," << hit.normal.z;
  EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0, 1e-5f);
  // Just short of the surface: no hit.
  EXPECT_FALSE(physics.Raycast(c.origin, c.direction, hit, c.distance - 1e-3f));
  // From inside the shape nothing is hit.
  const glm::vec3 inside = c.origin + glm::normalize(c.direction) * (c.distance + 0.05f);
  // Starts 0.05 past the surface. The checks below read hit again, so they count on both misses
  // leaving the first cast's result in place.
  EXPECT_FALSE(physics.Raycast(inside, c.direction, hit, 100));
  // The sphere overlap and closest point agree with the ray: touching at the hit point.
  EXPECT_THAT(physics.OverlapSphere(hit.point + hit.normal * 0.01f, 0.011f),
              ::testing::ElementsAre(&collider));
  // The sphere above reaches 0.001 past the surface (0.011 - 0.01) and must find the collider;
  // this one stops 0.01 short of it and must not.
  EXPECT_TRUE(physics.OverlapSphere(hit.point + hit.normal * 0.02f, 0.01f).empty());
  EXPECT_NEAR(glm::length(collider.ClosestPoint(hit.point + hit.normal * 0.5f) - hit.point), 0, 1e-4f);
  EXPECT_EQ(collider.ClosestPoint(inside), inside);
}

Collider& Place(engine::World& world, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                const std::function<Collider&(GameObject&)>& add) {
  GameObject& object = world.CreateObject("shape");
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetRotation(rotation);
  object.GetTransform().SetLocalScale(scale);
  return add(object);
}

// Half the root of 2, about 0.7071, the sine and cosine of 45 degrees; kRoot5 is the full root.
const float kRoot2 = std::sqrt(2.0f) / 2;
const float kRoot5 = std::sqrt(5.0f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeQuery,
    ::testing::Values(
        ShapeCase{"AxisAlignedBox",
                  [](engine::World& w) -> Collider& {
                    return Place(w, {1, 2, 0}, {1, 0, 0, 0}, glm::vec3(1), [](GameObject& o) -> Collider& {
                      // The sizes are full extents: height 4 around y = 2 puts the top face at y =
                      // 4, which is 6 below the ray's start.
                      return o.AddComponent<BoxCollider>(glm::vec3(2, 4, 2));
                    });
                  },
                  {1, 10, 0.3f},
                  {0, -1, 0},
                  6,
                  {0, 1, 0}},
        ShapeCase{"RotatedBox",
                  [](engine::World& w) -> Collider& {
                    // After the turn the upper left face satisfies (y - x) * 0.7071 = 1. At y =
                    // 0.5 that gives x = -0.914, so the ray from x = -5 travels about 4.086.
                    return Place(
                        w, {0, 0, 0}, engine::Euler(0, 0, 45), glm::vec3(1),
                        [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(2)); });
                  },
                  {-5, 0.5f, 0},
                  {1, 0, 0},
                  5 - (1 - 0.5f * kRoot2) / kRoot2,
                  {-kRoot2, kRoot2, 0}},
        ShapeCase{"BoxWithCentreOnScaledObject",
                  [](engine::World& w) -> Collider& {
                    // The scale applies to centre and size alike: the centre moves to x = 2 and
                    // the half extent grows to 1. The right face is then at x = 3, 7 away from the
                    // ray's start.
                    return Place(w, {0, 0, 0}, {1, 0, 0, 0}, glm::vec3(2), [](GameObject& o) -> Collider& {
                      return o.AddComponent<BoxCollider>(glm::vec3(1), ColliderDef{.center = {1, 0, 0}});
                    });
                  },
                  {10, 0, 0},
                  {-1, 0, 0},
                  7,
                  {1, 0, 0}},
        ShapeCase{"ScaledSphere",
                  [](engine::World& w) -> Collider& {
                    // The x scale turns radius 1 into 2, so the surface is at x = -2, 3 units
                    // away. The ray direction has length 2, so an answer in multiples of it would
                    // be 1.5 and fail.
                    return Place(
                        w, {0, 0, 0}, {1, 0, 0, 0}, glm::vec3(2, 1, 1),
                        [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(1.0f); });
                  },
                  {-5, 0, 0},
                  {2, 0, 0},
                  3,
                  {-1, 0, 0}},
        ShapeCase{"CapsuleSide",
                  [](engine::World& w) -> Collider& {
                    // Height 3 includes the caps: with radius 0.5 the straight part runs from y =
                    // -1 to 1, and the ray at y = 0.3 meets the side at x = -0.5.
                    return Place(w, {0, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), [](GameObject& o) -> Collider& {
                      return o.AddComponent<CapsuleCollider>(0.5f, 3.0f);
                    });
                  },
                  {-5, 0.3f, 0},
                  {1, 0, 0},
                  4.5f,
                  {-1, 0, 0}},
        ShapeCase{"CapsuleCap",
                  [](engine::World& w) -> Collider& {
                    // The ray passes 0.2 above the upper cap's centre at y = 1. The half chord
                    // there is sqrt(0.5^2 - 0.2^2), about 0.458, and the normal is (-0.458, 0.2)
                    // divided by the radius.
                    return Place(w, {0, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), [](GameObject& o) -> Collider& {
                      return o.AddComponent<CapsuleCollider>(0.5f, 3.0f);
                    });
                  },
                  {-5, 1.2f, 0},
                  {1, 0, 0},
                  5 - std::sqrt(0.25f - 0.04f),
                  {-std::sqrt(0.21f) / 0.5f, 0.4f, 0}},
        ShapeCase{"CapsuleAlongZRotated",
                  [](engine::World& w) -> Collider& {
                    // The capsule is built along z, axis 2, and the turn about y lays it along x.
                    // The ray meets its tip at x = -1.5; without the turn it would travel 4.5 to
                    // the side.
                    return Place(w, {0, 0, 0}, engine::Euler(0, 90, 0), glm::vec3(1),
                                 [](GameObject& o) -> Collider& {
                                   return o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 2);
                                 });
                  },
                  {-5, 0, 0},
                  {1, 0, 0},
                  3.5f,
                  {-1, 0, 0}},
        ShapeCase{"ConvexPyramid",
                  [](engine::World& w) -> Collider& {
                    return Place(w, {0, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), [](GameObject& o) -> Collider& {
                      // The last point lies inside the pyramid and must not change the hull. At y
                      // = 1 the left face is at x = -0.5, and its slope from (-1, 0) to (0, 2)
                      // gives the normal (-2, 1) / sqrt(5).
                      return o.AddComponent<ConvexMeshCollider>(std::vector<glm::vec3>{
                          {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}, {0, 0.5f, 0}});
                    });
                  },
                  {-5, 1, 0},
                  {1, 0, 0},
                  4.5f,
                  {-2 / kRoot5, 1 / kRoot5, 0}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

// A hull placed many times between queries (a moving collider) is queried where it is at the last sync,
// also after its points change to a hull of another shape.
TEST_F(Query, MovedAndReshapedHullIsQueriedWhereItIsNow) {
  const std::vector<glm::vec3> cube = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  ConvexMeshCollider& hull = Spawn<ConvexMeshCollider>("hull", {0, 0, 0}, cube);
  engine::Transform& transform = hull.GetTransform();
  for (int i = 1; i <= 5; ++i) {
    transform.SetPosition({static_cast<float>(i), 0, 0});
    Physics().SyncTransforms();
  }
  transform.SetRotation(engine::Euler(0, 0, 45));
  Physics().SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, std::sqrt(2.0f), 1e-5f);  // the turned cube's top edge
  EXPECT_NEAR(glm::length(hull.ClosestPoint({5, 0, 0}) - glm::vec3(5, 0, 0)), 0, 1e-6f);  // inside
  EXPECT_NEAR(hull.ClosestPoint({5, 0, 5}).z, 1.0f, 1e-5f);

  // A wedge: fewer faces, a sloped one where the cube had a corner.
  hull.SetPoints({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}});
  transform.SetRotation(glm::quat(1, 0, 0, 0));
  Physics().SyncTransforms();
  ASSERT_TRUE(Physics().Raycast({5, 10, 0}, {0, -1, 0}, hit));
  // The sloped face is the plane x + y = 0 in the hull's own space. The ray comes down at local x
  // = 0 and so meets it at y = 0.
  EXPECT_NEAR(hit.point.y, 0, 1e-5f);
  EXPECT_NEAR(glm::length(hit.normal - glm::normalize(glm::vec3(1, 1, 0))), 0, 1e-5f);
  // In hull space this point is (1, 1, 0), where the cube had an edge; the nearest point on the
  // slope is the hull's origin, at x = 5 in the world.
  EXPECT_NEAR(glm::length(hull.ClosestPoint({6, 1, 0}) - glm::vec3(5, 0, 0)), 0, 1e-5f);
}

TEST_F(Query, MasksAndTriggerSettingsChooseWhatIsHit) {
  Spawn<BoxCollider>("trigger", {2, 0, 0}, glm::vec3(1), ColliderDef{.isTrigger = true});
  Spawn<BoxCollider>("near", {4, 0, 0}).GetGameObject().SetLayer(3);
  Spawn<BoxCollider>("far", {6, 0, 0}).GetGameObject().SetLayer(5);
  Physics().SyncTransforms();
  const glm::vec3 o(0), d(1, 0, 0);
  EXPECT_EQ(FirstHit(o, d), "trigger");
  EXPECT_EQ(FirstHit(o, d, LayerMask::Of(5)), "far");
  EXPECT_EQ(FirstHit(o, d, LayerMask::Of(3) | LayerMask::Of(5)), "near");
  EXPECT_EQ(FirstHit(o, d, LayerMask::Of(7)), "none");
  EXPECT_EQ(FirstHit(o, d, LayerMask::All(), QueryTriggers::kIgnore), "near");
  // With the world setting off, the default kUseGlobal skips triggers while an explicit kCollide
  // still hits them. The cast before shows the reverse: kIgnore wins over a setting that is on.
  Physics().SetQueriesHitTriggers(false);
  EXPECT_EQ(FirstHit(o, d), "near");
  EXPECT_EQ(FirstHit(o, d, LayerMask::All(), QueryTriggers::kCollide), "trigger");

  Physics().SetQueriesHitTriggers(true);
  const auto all = Physics().RaycastAll(o, d, 100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->GetGameObject().Name(), "trigger");
  EXPECT_EQ(all[1].collider->GetGameObject().Name(), "near");
  EXPECT_EQ(all[2].collider->GetGameObject().Name(), "far");
  EXPECT_FLOAT_EQ(all[2].distance, 5.5f);
  EXPECT_EQ(Physics().RaycastAll(o, d, 4.0f).size(), 2u);  // the segment ends inside "near": still entered
  // The sphere spans x = 2.4 to 3.6 and reaches 0.1 into both the trigger, which ends at 2.5, and
  // "near", which starts at 3.5.
  EXPECT_EQ(Physics().OverlapSphere({3, 0, 0}, 0.6f, LayerMask::All(), QueryTriggers::kIgnore).size(), 1u);
  EXPECT_EQ(Physics().OverlapSphere({3, 0, 0}, 0.6f).size(), 2u);
}

TEST_F(Query, DisabledAndInactiveCollidersAreNotHitUntilBack) {
  BoxCollider& box = Spawn<BoxCollider>("box", {3, 0, 0});
  const glm::vec3 o(0), d(1, 0, 0);
  EXPECT_EQ(FirstHit(o, d), "box");
  box.SetEnabled(false);
  EXPECT_EQ(FirstHit(o, d), "none");
  // Enabled again before the object is deactivated, so that the next miss can come from the
  // object's state alone.
  box.SetEnabled(true);
  box.GetGameObject().SetActive(false);
  EXPECT_EQ(FirstHit(o, d), "none");
  box.GetGameObject().SetActive(true);
  EXPECT_EQ(FirstHit(o, d), "box");
}

TEST_F(Query, QueriesFollowMovedCollidersAtTheNextSync) {
  BoxCollider& box = Spawn<BoxCollider>("box", {3, 0, 0});
  for (int i = 0; i < 20; ++i) Spawn<BoxCollider>("row" + std::to_string(i), {static_cast<float>(i), 10, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
  // Far across the level: refitting alone would leave a stretched tree; either way the hit must move.
  box.GetTransform().SetPosition({-40, 0, 0});
  Physics().SyncTransforms();
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {1, 0, 0}, hit));
  ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FLOAT_EQ(hit.distance, 39.5f);
  // A new frame syncs by itself.
  box.GetTransform().SetPosition({0, -7, 0});
  world_.StepFrames(1, 0.001);
  ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, -1, 0}, hit));
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  // Size changes take effect at once.
  box.SetSize(glm::vec3(3));
  ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, -1, 0}, hit));
  // There is no sync between SetSize and the cast. Half of 3 puts the top at -7 + 1.5 = -5.5.
  EXPECT_FLOAT_EQ(hit.distance, 5.5f);
}

// Both boxes fill the same space, so the ray enters them at the same distance, 1.5. Creation order
// has to break the tie in the single cast and in the list alike, which keeps results repeatable.
TEST_F(Query, EqualDistancesGoToTheEarlierCollider) {
  Spawn<BoxCollider>("first", {2, 0, 0});
  Spawn<BoxCollider>("second", {2, 0, 0});
  EXPECT_EQ(FirstHit({0, 0, 0}, {1, 0, 0}), "first");
  const auto all = Physics().RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->GetGameObject().Name(), "first");
}

TEST_F(Query, DegenerateQueriesFindNothing) {
  Spawn<BoxCollider>("box", {0, 0, 0});
  RaycastHit hit;
  // The direction points at the box, but a length of 1e-6 counts as no direction at all.
  EXPECT_FALSE(Physics().Raycast({-5, 0, 0}, {1e-6f, 0, 0}, hit));
  EXPECT_FALSE(Physics().Raycast({-5, 0, 0}, {1, 0, 0}, hit, -1));
  EXPECT_TRUE(Physics().RaycastAll({-5, 0, 0}, {0, 0, 0}).empty());
  EXPECT_TRUE(Physics().OverlapSphere({0, 0, 0}, -1).empty());
  // A hull from too few points is there but hit by nothing.
  Spawn<ConvexMeshCollider>("flat", {0, 5, 0}, std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // A miss passes, and && keeps hit.collider from being read after one. Three points span no
  // volume, and the box around the origin is too low to be in the ray's way.
  EXPECT_FALSE(Physics().Raycast({0, 5, -5}, {0, 0, 1}, hit, 100, LayerMask::All()) &&
               hit.collider->GetGameObject().Name() == "flat");
}

TEST(Layers, NamesMasksAndRefusals) {
  testing::TestWorld test;  // captures the errors
  // The table is static and outlives a test, so it is reset here against leftover names and again
  // at the end for later tests.
  Layers::Reset();
  EXPECT_EQ(Layers::IndexOf("Default"), 0);
  EXPECT_TRUE(Layers::SetName(8, "Wall"));
  EXPECT_TRUE(Layers::SetName(9, "Mirror"));
  EXPECT_FALSE(Layers::SetName(10, "Wall"));  // taken
  EXPECT_FALSE(Layers::SetName(0, "Floor"));  // "Default" stays
  EXPECT_FALSE(Layers::SetName(32, "Out"));
  EXPECT_FALSE(Layers::SetName(11, ""));
  EXPECT_EQ(Layers::NameOf(9), "Mirror");
  EXPECT_EQ(Layers::NameOf(10), "");
  EXPECT_EQ(LayerMask::FromNames({"Wall", "Mirror"}).bits, (1u << 8) | (1u << 9));
  // An unknown name adds no bit and leaves the known ones in the mask; the warning checked next
  // reports it.
  EXPECT_EQ(LayerMask::FromNames({"Wall", "Nope"}), LayerMask::Of(8));
  EXPECT_TRUE(test.Log().Contains(log::Level::kWarning, "Nope"));
  Layers::Reset();
  EXPECT_EQ(Layers::IndexOf("Wall"), -1);
}

}  // namespace
}  // namespace lancer::physics
