#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/engine/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace lancer::physics {
namespace {

using engine::GameObject;

class Dynamics : public ::testing::Test {
 protected:
  GameObject& Floor() {
    GameObject& floor = world_.World().CreateObject("floor");
    floor.AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    return floor;
  }
  GameObject& Crate(glm::vec3 position, RigidBodyDef def = {}) {
    GameObject& crate = world_.World().CreateObject("crate");
    crate.GetTransform().SetPosition(position);
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>(def);
    return crate;
  }
  testing::TestWorld world_;
};

TEST_F(Dynamics, BodyFallsAndRestsOnTheFloorWithTheSameExtentQueriesSee) {
  Floor();
  GameObject& crate = Crate({0, 4, 0});
  world_.StepSeconds(3, 0.02);
  // Floor top at 0.5, crate half height 0.5: Bullet's solver leaves a sliver of penetration at most.
  EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.02f);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(world_.World()).Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), &crate);
  EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
}

// A collider without a body that code moves is met where it now is, and no longer where it was.
TEST_F(Dynamics, StaticColliderMovedByCodeHoldsBodiesAtItsNewPlace) {
  GameObject& floor = Floor();
  GameObject& left = Crate({0, 4, 0});
  GameObject& right = Crate({30, 4, 0}, {.useGravity = false});
  world_.StepSeconds(2, 0.02);
  ASSERT_NEAR(left.GetTransform().Position().y, 1.0f, 0.02f);

  floor.GetTransform().SetPosition({30, 0, 0});
  right.GetComponent<RigidBody>()->SetUseGravity(true);
  world_.StepSeconds(2, 0.02);
  EXPECT_NEAR(right.GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_LT(left.GetTransform().Position().y, -5.0f);
}

TEST_F(Dynamics, ShapesRestAtTheExtentQueriesSee) {
  Floor();
  struct Shape {
    const char* name;
    std::function<void(GameObject&)> add;
    float top;  // height of the resting shape's highest point above the floor
  };
  const std::vector<Shape> shapes = {
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(0.5f); }, 1.0f},
      {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 2.0f, 0); }, 1.0f},
      {"hull",
       [](GameObject& o) {
         o.AddComponent<ConvexMeshCollider>(std::vector<glm::vec3>{{-1, -0.5f, -1},
                                                                   {1, -0.5f, -1},
                                                                   {1, -0.5f, 1},
                                                                   {-1, -0.5f, 1},
                                                                   {-1, 0.5f, -1},
                                                                   {1, 0.5f, -1},
                                                                   {1, 0.5f, 1},
                                                                   {-1, 0.5f, 1}});
       },
       1.0f},
  };
  float x = -6;
  for (const Shape& shape : shapes) {
    GameObject& object = world_.World().CreateObject(shape.name);
    object.GetTransform().SetPosition({x, 3, 0});
    shape.add(object);
    object.AddComponent<RigidBody>(RigidBodyDef{.freezeRotation = true});
    x += 5;
  }
  world_.StepSeconds(3, 0.02);
  x = -6;
  for (const Shape& shape : shapes) {
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Of(world_.World()).Raycast({x, 5, 0}, {0, -1, 0}, hit)) << shape.name;
    EXPECT_EQ(hit.collider->GetGameObject().Name(), shape.name);
    EXPECT_NEAR(hit.point.y, 0.5f + shape.top, 0.02f) << shape.name;
    x += 5;
  }
}

TEST_F(Dynamics, ChildCollidersShapeTheirBodyAndFollowMovesRelativeToIt) {
  Floor();
  GameObject& body = world_.World().CreateObject("body");
  body.GetTransform().SetPosition({0, 3, 0});
  body.AddComponent<RigidBody>(RigidBodyDef{.freezeRotation = true});
  GameObject& foot = world_.World().CreateObject("foot", &body.GetTransform());
  foot.GetTransform().SetLocalPosition({0, -1, 0});
  BoxCollider& box = foot.AddComponent<BoxCollider>();
  world_.StepSeconds(2, 0.02);
  // Resting on the child's box: floor top 0.5, box half 0.5, one unit below the body.
  EXPECT_NEAR(body.GetTransform().Position().y, 2.0f, 0.02f);
  EXPECT_EQ(box.AttachedRigidBody(), body.GetComponent<RigidBody>());
  // The foot pulled up under the body: the body settles lower.
  foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
  world_.StepSeconds(2, 0.02);
  EXPECT_NEAR(body.GetTransform().Position().y, 1.5f, 0.02f);
}

// A parent body moving at 1 unit/s with a resting body under it: the child stays where the physics left
// it, whichever of the two registered first.
class NestedBodies : public Dynamics, public ::testing::WithParamInterface<bool> {};

TEST_P(NestedBodies, ChildKeepsItsOwnPlacementWhenTheParentMoves) {
  const bool childFirst = GetParam();
  engine::World& world = world_.World();
  PhysicsWorld::Of(world).SetGravity({0, 0, 0});
  GameObject& parent = world.CreateObject("parent");
  parent.AddComponent<SphereCollider>(0.5f);
  GameObject& child = world.CreateObject("child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 10, 0});
  child.AddComponent<SphereCollider>(0.5f);
  const auto addBody = [](GameObject& object) { return &object.AddComponent<RigidBody>(); };
  RigidBody* childBody = childFirst ? addBody(child) : nullptr;
  RigidBody* parentBody = addBody(parent);
  if (!childFirst) childBody = addBody(child);
  parentBody->SetVelocity({1, 0, 0});

  world_.StepFrames(50, 0.02);
  EXPECT_NEAR(parent.GetTransform().Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(child.GetTransform().Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(child.GetTransform().Position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(childBody->Velocity().x, 0.0f, 1e-5f) << "never teleported by the parent's write-back";
}

INSTANTIATE_TEST_SUITE_P(RegistrationOrder, NestedBodies, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                           return order.param ? "ChildFirst" : "ParentFirst";
                         });

TEST_F(Dynamics, BodiesAddedAndRemovedAtRunTime) {
  GameObject& crate = world_.World().CreateObject("crate");
  crate.GetTransform().SetPosition({0, 10, 0});
  crate.AddComponent<BoxCollider>();
  world_.StepFrames(10, 0.02);
  EXPECT_EQ(crate.GetTransform().Position().y, 10.0f);  // static without a body
  RigidBody& body = crate.AddComponent<RigidBody>();
  world_.StepFrames(10, 0.02);
  EXPECT_LT(crate.GetTransform().Position().y, 9.9f);
  world_.World().Destroy(body);
  world_.StepFrames(1, 0.02);  // the body works to the end of the frame
  const float fallen = crate.GetTransform().Position().y;
  world_.StepFrames(10, 0.02);
  EXPECT_EQ(crate.GetTransform().Position().y, fallen);  // static again where the body left it
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
}

TEST_F(Dynamics, ImpulsesForcesAndFrozenRotation) {
  GameObject& crate = Crate({0, 0, 0}, {.mass = 2, .useGravity = false, .angularDamping = 0});
  RigidBody& body = *crate.GetComponent<RigidBody>();
  world_.StepFrames(1, 0.02);
  body.AddForce({4, 0, 0}, ForceMode::kImpulse);
  EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f);
  world_.StepSeconds(1, 0.02);
  EXPECT_NEAR(crate.GetTransform().Position().x, 2.0f, 0.05f);
  body.AddForce({0, 3, 0}, ForceMode::kVelocityChange);
  EXPECT_FLOAT_EQ(body.Velocity().y, 3.0f);
  body.AddTorque({0, 0, 1}, ForceMode::kImpulse);
  EXPECT_GT(body.AngularVelocity().z, 0.1f);
  body.SetFreezeRotation(true);
  const glm::quat held = crate.GetTransform().Rotation();
  body.AddTorque({0, 0, 5}, ForceMode::kImpulse);
  world_.StepFrames(10, 0.02);
  EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
  EXPECT_NEAR(glm::dot(held, crate.GetTransform().Rotation()), 1.0f, 1e-5f);
}

TEST_F(Dynamics, MovingADynamicBodysTransformTeleportsItAndKinematicBodiesFollowTheirs) {
  GameObject& crate = Crate({0, 10, 0}, {.useGravity = false});
  crate.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
  world_.StepFrames(5, 0.02);
  crate.GetTransform().SetPosition({50, 10, 0});
  world_.StepFrames(1, 0.02);
  EXPECT_NEAR(crate.GetTransform().Position().x, 50.02f, 1e-4f);  // teleported, velocity kept

  GameObject& pusher = Crate({-3, 10, 0}, {.isKinematic = true});
  GameObject& pushed = Crate({0, 10, 0}, {.useGravity = false});
  pushed.GetTransform().SetPosition({-1.5f, 10, 0});
  for (int i = 0; i < 50; ++i) {
    pusher.GetTransform().Translate({0.05f, 0, 0});
    world_.StepFrames(1, 0.02);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, -0.5f, 1e-4f);  // kinematic: exactly where code put it
  EXPECT_GT(pushed.GetTransform().Position().x, 0.4f);            // pushed ahead of it
  EXPECT_NEAR(pusher.GetComponent<RigidBody>()->Velocity().x, 2.5f, 0.01f);

  // Switching to kinematic stops the body where it is.
  RigidBody& body = *pushed.GetComponent<RigidBody>();
  body.SetKinematic(true);
  const glm::vec3 stopped = pushed.GetTransform().Position();
  world_.StepFrames(5, 0.02);
  EXPECT_EQ(pushed.GetTransform().Position(), stopped);
}

// A kinematic body that code leaves in place rests (no velocity) and pushes again once code moves it,
// for as long as it is moved, even below Bullet's sleeping speed.
TEST_F(Dynamics, KinematicBodyAtRestReadsStillAndPushesWhenMovedAgain) {
  GameObject& pusher = Crate({0, 0, 0}, {.isKinematic = true, .useGravity = false});
  GameObject& crate = Crate({2, 0, 0}, {.useGravity = false});
  for (int i = 0; i < 10; ++i) {
    pusher.GetTransform().Translate({0.02f, 0, 0});
    world_.StepFrames(1, 0.02);
  }
  EXPECT_NEAR(pusher.GetComponent<RigidBody>()->Velocity().x, 1.0f, 1e-3f);
  world_.StepFrames(30, 0.02);
  EXPECT_EQ(pusher.GetComponent<RigidBody>()->Velocity(), glm::vec3(0));
  EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(2, 0, 0));

  for (int i = 0; i < 250; ++i) {
    pusher.GetTransform().Translate({0.01f, 0, 0});
    world_.StepFrames(1, 0.02);
  }
  EXPECT_NEAR(pusher.GetComponent<RigidBody>()->Velocity().x, 0.5f, 1e-3f);
  EXPECT_GT(crate.GetTransform().Position().x, 3.5f);  // pushed along the last 1.7 of the pusher's 2.5
}

TEST_F(Dynamics, JointHoldsABodyToAMovingKinematicAnchor) {
  GameObject& anchor = Crate({0, 10, 0}, {.isKinematic = true});
  GameObject& hanging = Crate({0, 8, 0});
  JointDef def;
  def.connectedBody = anchor.GetComponent<RigidBody>();
  def.anchor = {0, 2, 0};  // at the anchor's centre
  Joint& joint = hanging.AddComponent<Joint>(def);
  GameObject& loose = Crate({5, 8, 0});
  for (int i = 0; i < 150; ++i) {
    anchor.GetTransform().Translate({0.02f, 0, 0});
    world_.StepFrames(1, 0.02);
  }
  EXPECT_TRUE(joint.Connected());
  const glm::vec3 held = hanging.GetTransform().TransformPoint({0, 2, 0});
  EXPECT_NEAR(glm::length(held - anchor.GetTransform().Position()), 0, 0.05f);
  EXPECT_LT(loose.GetTransform().Position().y, -10.0f);  // without the joint it falls freely

  // Without a connected body the joint pins to the world; limited axes allow their range only.
  GameObject& slider = Crate({20, 0, 0}, {.useGravity = false});
  JointDef rail;
  rail.linearMotion = {JointMotion::kLimited, JointMotion::kLocked, JointMotion::kLocked};
  rail.linearLow = {-1, 0, 0};
  rail.linearHigh = {1, 0, 0};
  slider.AddComponent<Joint>(rail);
  world_.StepFrames(1, 0.02);
  slider.GetComponent<RigidBody>()->SetVelocity({5, 5, 0});
  world_.StepFrames(60, 0.02);
  EXPECT_NEAR(slider.GetTransform().Position().x, 21.0f, 0.05f);
  EXPECT_NEAR(slider.GetTransform().Position().y, 0.0f, 0.05f);
}

// A limb pinned at its origin whose weight sits at its far end swings down to hang below the pin; with the
// mass at the pin, gravity has nothing to turn it by. Code that moves a body places its origin.
TEST_F(Dynamics, BodyTurnsAboutItsCentreOfMass) {
  auto limb = [&](glm::vec3 at, glm::vec3 centre) -> GameObject& {
    GameObject& object = world_.World().CreateObject("limb");
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetRotation(engine::Euler({0, 0, 90}));  // lying sideways
    object.AddComponent<SphereCollider>(0.2f, ColliderDef{.center = {0, -1, 0}});
    object.AddComponent<RigidBody>(
        RigidBodyDef{.linearDamping = 0.9f, .angularDamping = 0.9f, .centerOfMass = centre});
    object.AddComponent<Joint>();  // pinned to the world at its origin
    return object;
  };
  GameObject& weighted = limb({0, 10, 0}, {0, -1, 0});
  GameObject& balanced = limb({10, 10, 0}, {0, 0, 0});
  world_.StepSeconds(6, 0.02);
  const RigidBody& body = *weighted.GetComponent<RigidBody>();
  EXPECT_NEAR(glm::distance(weighted.GetTransform().Position(), glm::vec3(0, 10, 0)), 0, 0.02f) << "pinned";
  EXPECT_NEAR(body.WorldCenterOfMass().y, 9.0f, 0.05f) << "hangs below the pin";
  EXPECT_NEAR(body.WorldCenterOfMass().x, 0.0f, 0.05f);
  EXPECT_NEAR(weighted.GetTransform().TransformPoint({0, -1, 0}).y, 9.0f, 0.05f) << "the weight is its end";
  EXPECT_NEAR(balanced.GetTransform().TransformPoint({0, -1, 0}).y, 10.0f, 0.05f) << "stays lying";

  GameObject& loose = Crate({20, 0, 0}, {.useGravity = false, .centerOfMass = {0, 2, 0}});
  world_.StepFrames(1, 0.02);
  loose.GetTransform().SetPosition({20, 5, 0});
  world_.StepFrames(2, 0.02);
  EXPECT_NEAR(glm::distance(loose.GetTransform().Position(), glm::vec3(20, 5, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(loose.GetComponent<RigidBody>()->WorldCenterOfMass(), glm::vec3(20, 7, 0)), 0,
              1e-3f);
}

// A swinging chain of links stretches its joints; fewer solver passes over them stretch it more.
TEST_F(Dynamics, JointsWithFewerSolverPassesGiveMore) {
  struct Chain {
    glm::vec3 top;
    std::vector<RigidBody*> links;
    float Stretch() const { return glm::length(links.back()->GetTransform().Position() - top) - 8; }
  };
  const auto hang = [&](float x, int iterations) {
    Chain chain{{x, 10, 0}, {}};
    RigidBody* above = Crate(chain.top, {.isKinematic = true}).GetComponent<RigidBody>();
    for (int i = 1; i <= 4; ++i) {
      GameObject& link = Crate({x, 10 - 2.0f * static_cast<float>(i), 0});
      JointDef def;
      def.connectedBody = above;
      def.anchor = {0, 1, 0};
      def.solverIterations = iterations;
      link.AddComponent<Joint>(def);
      above = link.GetComponent<RigidBody>();
      chain.links.push_back(above);
    }
    return chain;
  };
  const Chain stiff = hang(0, 0);
  const Chain soft = hang(30, 1);
  world_.StepFrames(1, 0.02);
  for (const Chain* chain : {&stiff, &soft}) {
    for (RigidBody* link : chain->links) link->SetVelocity({8, 0, 0});
  }
  float stiffMost = 0, softMost = 0;
  for (int i = 0; i < 100; ++i) {
    world_.StepFrames(1, 0.02);
    stiffMost = std::max(stiffMost, stiff.Stretch());
    softMost = std::max(softMost, soft.Stretch());
  }
  EXPECT_LT(stiffMost, 0.2f);
  EXPECT_GT(softMost, 2 * stiffMost);
  EXPECT_LT(softMost, 2.0f);  // softer, still held
}

// A joint between bodies that code moves (an animated rig) stays out of the solver, and starts holding
// with the frames it was made with once one of its bodies turns dynamic.
struct RigJointCase {
  const char* name;
  bool connected;  // joined to a second body, else to the world
  bool loosenOwn;  // the joint's own body turns dynamic, else the connected one
};

class RigJoint : public Dynamics, public ::testing::WithParamInterface<RigJointCase> {};

TEST_P(RigJoint, ActsOnlyOnceABodyIsDynamicAndHoldsTheMadePose) {
  const RigJointCase& c = GetParam();
  btDiscreteDynamicsWorld& bullet = DynamicsAccess::World(PhysicsWorld::Of(world_.World()));
  GameObject& upper = Crate({0, 10, 0}, {.isKinematic = true});
  GameObject& lower = Crate({0, 8, 0}, {.isKinematic = true});
  JointDef def;
  if (c.connected) def.connectedBody = upper.GetComponent<RigidBody>();
  def.anchor = {0, 2, 0};
  Joint& joint = lower.AddComponent<Joint>(def);
  world_.StepFrames(2, 0.02);
  EXPECT_TRUE(joint.Connected());
  EXPECT_EQ(bullet.getNumConstraints(), 0);

  // The rig moves apart while animated; the joint keeps the pose it was made in.
  upper.GetTransform().Translate({0, 1, 0});
  lower.GetTransform().Translate({3, 0, 0});
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(bullet.getNumConstraints(), 0);

  GameObject& loose = c.loosenOwn ? lower : upper;
  loose.GetComponent<RigidBody>()->SetKinematic(false);
  world_.StepSeconds(3, 0.02);
  EXPECT_EQ(bullet.getNumConstraints(), 1);
  // Without the joint the loose body would have fallen 40 units; a swinging joint stretches a little.
  const glm::vec3 anchorNow = lower.GetTransform().TransformPoint({0, 2, 0});
  const glm::vec3 heldAt = c.connected ? upper.GetTransform().Position() : glm::vec3(0, 10, 0);
  EXPECT_NEAR(glm::length(anchorNow - heldAt), 0, 0.1f)
      << "loose body at " << loose.GetTransform().Position().y;

  // Back to code-moved: out of the solver again, still made.
  loose.GetComponent<RigidBody>()->SetKinematic(true);
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(bullet.getNumConstraints(), 0);
  EXPECT_TRUE(joint.Connected());
  joint.SetEnabled(false);
  world_.StepFrames(1, 0.02);
  EXPECT_FALSE(joint.Connected());
}

INSTANTIATE_TEST_SUITE_P(Bodies, RigJoint,
                         ::testing::Values(RigJointCase{"OwnLoosened", true, true},
                                           RigJointCase{"ConnectedLoosened", true, false},
                                           RigJointCase{"PinnedToTheWorld", false, true}),
                         [](const ::testing::TestParamInfo<RigJointCase>& param) {
                           return param.param.name;
                         });

TEST_F(Dynamics, CollidersFollowTheNearestLiveBodyAsBodiesComeAndGo) {
  GameObject& outer = world_.World().CreateObject("outer");
  outer.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  GameObject& middle = world_.World().CreateObject("middle", &outer.GetTransform());
  GameObject& leaf = world_.World().CreateObject("leaf", &middle.GetTransform());
  SphereCollider& sphere = leaf.AddComponent<SphereCollider>();
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(sphere.AttachedRigidBody(), outer.GetComponent<RigidBody>());

  RigidBody& inner = middle.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(sphere.AttachedRigidBody(), &inner);

  inner.SetEnabled(false);
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(sphere.AttachedRigidBody(), outer.GetComponent<RigidBody>());

  // A second body on an object does not count: only the one GetComponent finds.
  middle.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(sphere.AttachedRigidBody(), outer.GetComponent<RigidBody>());

  leaf.GetTransform().SetParent(nullptr, true);
  world_.StepFrames(1, 0.02);
  EXPECT_EQ(sphere.AttachedRigidBody(), nullptr);
}

// Hash of every body's placement and velocity, bit for bit.
std::uint64_t StateHash(engine::World& world) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float value) { hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ull; };
  for (GameObject* object : world.Objects()) {
    const RigidBody* body = object->GetComponent<RigidBody>();
    if (!body) continue;
    const glm::vec3 p = object->GetTransform().Position();
    const glm::quat q = object->GetTransform().Rotation();
    for (float v :
         {p.x, p.y, p.z, q.w, q.x, q.y, q.z, body->Velocity().x, body->Velocity().y, body->Velocity().z}) {
      mix(v);
    }
  }
  return hash;
}

std::uint64_t RunPile(float nudge) {
  testing::TestWorld test;
  engine::World& world = test.World();
  world.CreateObject("floor").AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
  for (int i = 0; i < 12; ++i) {
    GameObject& piece = world.CreateObject("piece");
    piece.GetTransform().SetPosition(
        {0.3f * static_cast<float>(i % 3) + nudge, 2.0f + 1.1f * i, 0.2f * (i % 2)});
    piece.GetTransform().SetRotation(engine::Euler(10.0f * i, 5.0f * i, 0));
    if (i % 2) {
      piece.AddComponent<SphereCollider>(0.4f);
    } else {
      piece.AddComponent<BoxCollider>(glm::vec3(0.8f));
    }
    piece.AddComponent<RigidBody>().AddTorque({0, 1, 0}, ForceMode::kImpulse);
  }
  test.StepSeconds(4, 0.02);
  return StateHash(world);
}

TEST(Determinism, SameInputsGiveBitIdenticalStates) {
  const std::uint64_t first = RunPile(0);
  EXPECT_EQ(RunPile(0), first);
  EXPECT_NE(RunPile(1e-4f), first);  // and the hash does see a tiny change of input
}

}  // namespace
}  // namespace lancer::physics
