/*
 * Checks the rotation helpers and the transform hierarchy against numbers worked out by hand. The
 * first tests fix the angle conventions on bare quaternions; the later ones build small parent and
 * child trees in a test world and compare world values with what the local values must give.
 * Reparenting is tested both with the world placement kept and with the local values kept. Vectors
 * are compared through one tolerance helper, because the values pass through float trigonometry.
 */
#include <functional>

#include <gtest/gtest.h>

#include <ostream>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

// EXPECT rather than ASSERT, so one failure reports each component that is off, not just the
// first.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
  glm::vec3 given;
  glm::vec3 read;  // as EulerAngles() reports it, in [0, 360)
  // gtest finds this by argument-dependent lookup and prints the given angles in place of raw
  // bytes.
  friend void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << c.given.x << "," << c.given.y << "," << c.given.z;
  }
};

class EulerAnglesRead : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAnglesRead, InZeroTo360AndRebuildTheSameRotation) {
  const glm::quat rotation = Euler(GetParam().given);
  const glm::vec3 read = EulerAngles(rotation);
  // The tolerance is twenty times the default, as the angles come back out of a float quaternion
  // in degrees.
  ExpectNear(read, GetParam().read, 2e-3f);
  const glm::quat rebuilt = Euler(read);
  // q and -q are the same rotation, so the dot product may be near 1 or near -1; only its size
  // counts.
  EXPECT_GT(std::abs(glm::dot(rebuilt, rotation)), 1 - 1e-6f);
}

// Angles wrap into range: -30 reads as 330 and 390 as 30. At a pitch of 90, yaw and roll turn
// about the same axis and many triples give one rotation; the last case expects the triple with
// zero roll.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAnglesRead,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 0, -30}, {0, 0, 330}},
                      EulerCase{{0, 0, 390}, {0, 0, 30}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-45, 0, 0}, {315, 0, 0}}, EulerCase{{0, 180, 90}, {0, 180, 90}},
                      EulerCase{{90, 30, 0}, {90, 30, 0}}));

TEST(RotationConventions, PositiveZTurnsRightTowardsUpAndYawTurnsForwardTowardsRight) {
  ExpectNear(Euler(0, 0, 90) * kRight, kUp);
  ExpectNear(Euler(0, 90, 0) * kForward, kRight);
  ExpectNear(Euler(90, 0, 0) * kUp, kForward);
}

TEST(RotationConventions, LookRotationPointsForwardWithTheUpHint) {
  const glm::quat look = LookRotation({1, 0, 0}, {0, 1, 0});
  ExpectNear(look * kForward, {1, 0, 0});
  ExpectNear(look * kUp, {0, 1, 0});
  // An up hint parallel to forward still gives a valid rotation.
  const glm::quat straightUp = LookRotation({0, 1, 0}, {0, 1, 0});
  ExpectNear(straightUp * kForward, {0, 1, 0});
  // Forward and the hint have a zero cross product here, and normalising that would give NaN,
  // which this length check would catch.
  EXPECT_NEAR(glm::length(straightUp), 1, 1e-5f);
}

class TransformTest : public ::testing::Test {
 protected:
  // A null parent makes a root object. The object belongs to world_, so the reference is good for
  // the length of one test.
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return world_.World().CreateObject(name, parent).GetTransform();
  }
  testing::TestWorld world_;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  Transform& parent = Make("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // The parent's scale turns the offset 1 into 2, its 90 degree turn points it along +y, and its
  // position adds 10 in x.
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.Right(), {0, 1, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  child.SetPosition({10, 0, 4});
  // The world offset from the parent is (0, 0, 4); the turn about z leaves it alone and the scale
  // of 2 halves it.
  ExpectNear(child.LocalPosition(), {0, 0, 2});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, 4, 5})), {3, 4, 5});
}

// World values are kept between reads: every change above a transform must reach it, however deep.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  struct Case {
    const char* name;
    std::function<void(Transform& root, Transform& middle, Transform& other)> change;
  };
  const Case cases[] = {
      {"root moved",
       [](Transform& root, Transform&, Transform&) {
         root.SetLocalPosition({3, 0, 0});
       }},
      {"root turned",
       [](Transform& root, Transform&, Transform&) {
         root.SetEulerAngles({0, 0, 90});
       }},
      {"root scaled",
       [](Transform& root, Transform&, Transform&) {
         root.SetLocalScale({2, 3, 1});
       }},
      {"middle moved in world",
       [](Transform&, Transform& middle, Transform&) {
         middle.SetPosition({0, 7, 0});
       }},
      {"middle turned locally",
       [](Transform&, Transform& middle, Transform&) {
         middle.Rotate({0, 0, 30});
       }},
      {"middle moved under another parent",
       [](Transform&, Transform& middle, Transform& other) { middle.SetParent(&other, false); }},
      {"middle taken out",
       [](Transform&, Transform& middle, Transform&) { middle.SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    Transform& other = Make("other");
    // Neither position nor rotation is neutral, so moving under this parent must change the leaf's
    // world values.
    other.SetPosition({-4, 1, 0});
    other.SetEulerAngles({0, 0, -45});
    middle.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({0, 1, 0});
    leaf.Position();  // fills the kept values down the chain
    c.change(root, middle, other);
    // The expected values come from the local values alone, composed here.
    glm::vec3 position = leaf.LocalPosition();
    glm::quat rotation = leaf.LocalRotation();
    glm::vec3 scale = leaf.LocalScale();
    // Walks from the leaf to the root, applying scale, then rotation, then position at each step.
    // In "root scaled" the leaf's (0, 1, 0) becomes (1, 1, 0) under middle and (2, 3, 0) under
    // root.
    for (const Transform* t = leaf.Parent(); t; t = t->Parent()) {
      position = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * position);
      rotation = t->LocalRotation() * rotation;
      scale *= t->LocalScale();
    }
    ExpectNear(leaf.Position(), position);
    ExpectNear(leaf.Up(), rotation * kUp);
    ExpectNear(leaf.LossyScale(), scale);
  }
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  Transform& a = Make("a");
  a.SetPosition({5, 0, 0});
  a.SetEulerAngles({0, 0, 45});
  Transform& moving = Make("moving");
  moving.SetPosition({1, 2, 3});
  moving.SetEulerAngles({0, 0, 10});

  moving.SetParent(&a);
  ExpectNear(moving.Position(), {1, 2, 3});
  EXPECT_NEAR(moving.EulerAngles().z, 10, 1e-3f);
  // World 10 under a parent turned by 45 is -35 locally, which reads as 325.
  EXPECT_NEAR(moving.LocalEulerAngles().z, 325, 1e-3f);

  // With false the local values stay, so the local 325 becomes the world angle once there is no
  // parent.
  moving.SetParent(nullptr, false);
  ExpectNear(moving.Position(), moving.LocalPosition());
  EXPECT_NEAR(moving.EulerAngles().z, 325, 1e-3f);
  EXPECT_EQ(a.ChildCount(), 0);
}

TEST_F(TransformTest, RefusesCyclesAndFindsByPath) {
  Transform& root = Make("root");
  Transform& body = Make("Body", &root);
  Transform& head = Make("Head", &body);
  EXPECT_EQ(root.Find("Body/Head"), &head);
  // A path starts at the direct children; Head is a grandchild, so its bare name finds nothing.
  EXPECT_EQ(root.Find("Head"), nullptr);
  // head sits below root, so this would close a loop. The call is refused with a logged error and
  // root stays a root.
  root.SetParent(&head);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "Cannot parent 'root'"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
  Transform& hidden = Make("hidden");
  hidden.GetGameObject().SetActive(false);
  Transform& moving = Make("moving");
  moving.SetParent(&hidden);
  EXPECT_FALSE(moving.GetGameObject().ActiveInHierarchy());
  // The object's own active flag was not changed by the hidden parent, so leaving that parent
  // makes it active again.
  moving.SetParent(nullptr);
  EXPECT_TRUE(moving.GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace lancer::engine
