/*
 * Checks which contact messages colliders send, to whom and in what order, by running small worlds
 * and reading a journal. Recorder components append one line per message, the test advances the
 * world in frames of 0.02, one fixed step each, and then compares the lines with what the rules
 * call for. Later groups cover movers too fast for overlap tests at single positions, trigger
 * pairs without listeners, ignored pairs and the time the physics reports for itself. Creation
 * order matters in many tests, because the side registered earlier is told first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace lancer::physics {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using ::testing::UnorderedElementsAre;

// Records "<object>:<message>:<other object>".
class ContactRecorder : public engine::Component, public ContactListener {
 public:
  // The journal is borrowed and must outlive the component.
  explicit ContactRecorder(Journal& journal) : journal_(&journal) {}
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    // The copy lets a test look at the contact after the step. An exit does not overwrite it.
    Note("CollisionEnter", *collision.collider);
    lastCollision = collision;
  }
  void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", *collision.collider); }

  Collision lastCollision;

 private:
  void Note(const char* what, Collider& other) {
    // The first name is the object that carries this recorder, the last the object that carries
    // the other collider. With a collider on a child of the body these differ: the body's side
    // writes "parent:...:zone" while the zone writes "zone:...:child".
    journal_->push_back(GetGameObject().Name() + ":" + what + ":" + other.GetGameObject().Name());
  }
  Journal* journal_;
};

// What moves the object: kNone is a collider without a rigid body, kKinematic a body placed by
// code, kDynamic a body moved by the simulation.
enum class Body { kNone, kKinematic, kDynamic };

// Kind of contact messages a pair makes.
enum class Expect { kNone, kTrigger, kCollision };

struct PairCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  Body moverBody;
  bool moverTrigger;
  Body targetBody;
  bool targetTrigger;
  Expect expect;
};

class ContactPair : public ::testing::TestWithParam<PairCase> {
 protected:
  // Makes a unit box with an optional body and a recorder, so both sides of a pair report and each
  // event normally gives two lines. Gravity is off, which keeps a dynamic body where it was put.
  // The order of the calls to Make decides which side is told first.
  GameObject& Make(const std::string& name, glm::vec3 position, Body body, bool trigger) {
    GameObject& object = world_.World().CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>(glm::vec3(1), ColliderDef{.isTrigger = trigger});
    if (body != Body::kNone) {
      object.AddComponent<RigidBody>(
          RigidBodyDef{.isKinematic = body == Body::kKinematic, .useGravity = false});
    }
    object.AddComponent<ContactRecorder>(journal_);
    return object;
  }
  // The mover is placed by code every frame (one fixed step per frame), through the target and out.
  void Sweep(GameObject& mover, float from, float to, float step) {
    // The small allowance keeps the last position in the sweep when the summed steps land slightly
    // above `to`.
    for (float x = from; x <= to + 1e-4f; x += step) {
      mover.GetTransform().SetPosition({x, 0, 0});
      world_.StepFrames(1, 0.02);
    }
  }
  // Empties the journal as it hands it over, so the next check sees only messages sent after this
  // call.
  Journal Take() { return std::exchange(journal_, {}); }
  static int Count(const Journal& journal, const std::string& line) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  // Declared before world_ and so destroyed after it: the recorders in the world hold a pointer to
  // this journal.
  Journal journal_;
  testing::TestWorld world_;
};

// Sweeps the mover across the target and compares the journal with the case's rule. The unit boxes
// overlap while the mover is less than 1 away, so in steps of 0.25 the positions from -0.75 to
// 0.75 give seven overlapping steps: one enter, then well over the three stays asked for, then one
// exit.
TEST_P(ContactPair, MessagesFollowTheBodyAndTriggerRules) {
  const PairCase& c = GetParam();
  // The target is made first, which is why its enter is expected at the front of the journal.
  Make("target", {0, 0, 0}, c.targetBody, c.targetTrigger);
  GameObject& mover = Make("mover", {-4, 0, 0}, c.moverBody, c.moverTrigger);
  world_.StepFrames(1, 0.02);
  Sweep(mover, -4, 4, 0.25f);
  const Journal journal = Take();
  switch (c.expect) {
    case Expect::kNone:
      EXPECT_THAT(journal, IsEmpty());
      break;
    case Expect::kTrigger:
      for (const std::string self : {"mover", "target"}) {
        const std::string other = self == "mover" ? "target" : "mover";
        EXPECT_EQ(Count(journal, self + ":TriggerEnter:" + other), 1) << self;
        EXPECT_EQ(Count(journal, self + ":TriggerExit:" + other), 1) << self;
        EXPECT_GE(Count(journal, self + ":TriggerStay:" + other), 3) << self;
      }
      EXPECT_EQ(journal.front(), "target:TriggerEnter:mover");  // the earlier registered side first
      EXPECT_EQ(journal.back(), "mover:TriggerExit:target");
      break;
    case Expect::kCollision:
      EXPECT_EQ(Count(journal, "mover:CollisionEnter:target"), 1);
      EXPECT_EQ(Count(journal, "target:CollisionEnter:mover"), 1);
      EXPECT_EQ(Count(journal, "mover:CollisionExit:target"), 1);
      EXPECT_EQ(journal.front().find("CollisionEnter") != std::string::npos, true);
      // Only enter and exit are recorded for collisions, so two lines for each of the two sides
      // make four. A second touch would raise the count.
      EXPECT_EQ(journal.size(), 4u);
      break;
  }
}

// The table spells out the rules. A trigger message needs a trigger on at least one side and a
// body, kinematic or dynamic, on at least one side. A collision needs two solids and at least one
// dynamic body. So a kinematic body passing through a static or another kinematic solid says
// nothing, and neither does a trigger without a body moved onto a solid without one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactPair,
    ::testing::Values(
        PairCase{"KinematicIntoStaticTrigger", Body::kKinematic, false, Body::kNone, true, Expect::kTrigger},
        PairCase{"KinematicTriggerIntoStaticSolid", Body::kKinematic, true, Body::kNone, false,
                 Expect::kTrigger},
        PairCase{"DynamicIntoStaticTrigger", Body::kDynamic, false, Body::kNone, true, Expect::kTrigger},
        PairCase{"StaticTriggerMovedOntoStaticSolid", Body::kNone, true, Body::kNone, false, Expect::kNone},
        PairCase{"TriggerIntoTriggerWithKinematic", Body::kKinematic, true, Body::kNone, true,
                 Expect::kTrigger},
        PairCase{"StaticTriggerIntoRestingKinematic", Body::kNone, true, Body::kKinematic, false,
                 Expect::kTrigger},
        PairCase{"KinematicIntoStaticSolid", Body::kKinematic, false, Body::kNone, false, Expect::kNone},
        PairCase{"KinematicIntoKinematicSolid", Body::kKinematic, false, Body::kKinematic, false,
                 Expect::kNone},
        PairCase{"DynamicIntoStaticSolid", Body::kDynamic, false, Body::kNone, false, Expect::kCollision},
        PairCase{"KinematicIntoDynamicSolid", Body::kKinematic, false, Body::kDynamic, false,
                 Expect::kCollision}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

// Lends the fixture's helpers to plain tests. No parameter is set here, so these tests must not
// call GetParam.
class Contacts : public ContactPair {};

TEST_F(Contacts, DisablingMidContactEndsItSilentlyAndReenablingEntersAgain) {
  GameObject& mover = Make("mover", {0, 0, 0}, Body::kKinematic, false);
  Make("target", {0, 0, 0}, Body::kNone, true);
  // The first step gives the enters, the second the stays. The mover was made first and is told
  // first.
  world_.StepFrames(2, 0.02);
  EXPECT_THAT(Take(), ElementsAre("mover:TriggerEnter:target", "target:TriggerEnter:mover",
                                  "mover:TriggerStay:target", "target:TriggerStay:mover"));
  // Switching a collider off sends no exit to either side, so a listener that counts enters and
  // exits cannot rely on one here.
  mover.GetComponent<BoxCollider>()->SetEnabled(false);
  world_.StepFrames(3, 0.02);
  EXPECT_THAT(Take(), IsEmpty());
  mover.GetComponent<BoxCollider>()->SetEnabled(true);
  world_.StepFrames(1, 0.02);
  // Back with a new registration, so now after the target.
  EXPECT_THAT(Take(), ElementsAre("target:TriggerEnter:mover", "mover:TriggerEnter:target"));
  // Deactivating the object and destroying it behave the same way.
  mover.SetActive(false);
  world_.StepFrames(2, 0.02);
  EXPECT_THAT(Take(), IsEmpty());
  mover.SetActive(true);
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("target:TriggerEnter:mover", "mover:TriggerEnter:target"));
  // Destroyed: it keeps working until the end of the frame, then its contacts end silently.
  world_.World().Destroy(mover);
  world_.StepFrames(2, 0.02);
  // Two frames ran but there is only one round of stays: the first frame still had the mover, the
  // second did not, and no exit followed.
  EXPECT_THAT(Take(), ElementsAre("target:TriggerStay:mover", "mover:TriggerStay:target"));
}

// A kinematic body that code leaves in place still enters, stays in and leaves a trigger as it is moved.
TEST_F(Contacts, KinematicBodyAtRestKeepsItsTriggerContactsUntilMoved) {
  // At x = 5 the unit boxes are four units apart, so the first twenty steps must be silent.
  GameObject& rig = Make("rig", {5, 0, 0}, Body::kKinematic, false);
  Make("zone", {0, 0, 0}, Body::kNone, true);
  world_.StepFrames(20, 0.02);
  EXPECT_THAT(Take(), IsEmpty());
  rig.GetTransform().SetPosition({0, 0, 0});
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), UnorderedElementsAre("rig:TriggerEnter:zone", "zone:TriggerEnter:rig"));
  world_.StepFrames(20, 0.02);
  const Journal resting = Take();
  // Twenty steps at rest give exactly twenty stays a side. A body that fell asleep and dropped out
  // of the contact checks would give fewer.
  EXPECT_EQ(Count(resting, "rig:TriggerStay:zone"), 20);
  EXPECT_EQ(Count(resting, "zone:TriggerStay:rig"), 20);
  rig.GetTransform().SetPosition({5, 0, 0});
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), UnorderedElementsAre("rig:TriggerExit:zone", "zone:TriggerExit:rig"));
  // A trigger made where it rests finds it.
  world_.StepFrames(20, 0.02);
  Make("late", {5, 0, 0}, Body::kNone, true);
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), UnorderedElementsAre("rig:TriggerEnter:late", "late:TriggerEnter:rig"));
}

// A body made kinematic where it rests, or re-added by an ignore rule, is not yet at rest: its contacts
// go on.
TEST_F(Contacts, BodyReaddedInsideATriggerStaysInIt) {
  GameObject& crate = Make("crate", {0, 0, 0}, Body::kDynamic, false);
  Make("zone", {0, 0, 0}, Body::kNone, true);
  // Stands far from the zone and the crate, so the ignore rule set below concerns no pair that
  // touches.
  GameObject& other = Make("other", {9, 0, 0}, Body::kKinematic, false);
  world_.StepFrames(5, 0.02);
  // Drops the first enter and stays; only what follows a re-add is of interest.
  Take();
  RigidBody& body = *crate.GetComponent<RigidBody>();
  // Both changes run on the same crate in turn, so the second finds it already kinematic.
  for (const std::function<void()>& readd : std::vector<std::function<void()>>{
           [&] { body.SetKinematic(true); },
           [&] { body.IgnoreCollisionWith(*other.GetComponent<RigidBody>()); }}) {
    readd();
    world_.StepFrames(5, 0.02);
    const Journal journal = Take();
    EXPECT_EQ(Count(journal, "crate:TriggerStay:zone"), 5);
    // Five stays on each of two sides make ten lines, which leaves no room for an exit or a second
    // enter caused by the re-add.
    EXPECT_EQ(journal.size(), 10u);
  }
}

// Destroys the other object and disables its own collider on the first enter.
class Destroyer : public engine::Component, public ContactListener {
 public:
  void OnTriggerEnter(Collider& other) override {
    GetWorld().Destroy(other.GetGameObject());
    GetComponent<BoxCollider>()->SetEnabled(false);
    ++enters;
  }
  int enters = 0;
};

// The hunter overlaps both boxes at once, so one step has two enters to deliver. The first handler
// call destroys one box and disables the hunter's own collider while the second is still waiting.
TEST_F(Contacts, CallbacksMayDestroyAndDisableDuringDispatch) {
  GameObject& hunter = Make("hunter", {0, 0, 0}, Body::kKinematic, true);
  Destroyer& destroyer = hunter.AddComponent<Destroyer>();
  Make("a", {0.2f, 0, 0}, Body::kNone, false);
  Make("b", {-0.2f, 0, 0}, Body::kNone, false);
  world_.StepFrames(3, 0.02);
  EXPECT_EQ(destroyer.enters, 1);  // its collider went off in the first call: the second contact is dropped
  // Which of the two is met first is left open, so one of them being gone is enough.
  EXPECT_EQ(world_.World().Find("a") == nullptr || world_.World().Find("b") == nullptr, true);
  const Journal journal = Take();
  EXPECT_EQ(Count(journal, "hunter:TriggerStay:a") + Count(journal, "hunter:TriggerStay:b"), 0);
}

// Throws from every trigger callback.
class ThrowingListener : public engine::Component, public ContactListener {
 public:
  // The texts are matched in the log below, together with the component, method and object names.
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("no enemy here"); }
  void OnTriggerStay(Collider&) override { throw std::runtime_error("still none"); }
};

TEST_F(Contacts, ThrowingCallbackIsLoggedAndOtherListenersAndStepsGoOn) {
  // The thrower sits before the recorder on the same object, so the recorder hears the same messages.
  GameObject& mover = world_.World().CreateObject("mover");
  // Put together by hand, because Make would add the recorder before the thrower.
  mover.AddComponent<BoxCollider>(glm::vec3(1));
  mover.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
  mover.AddComponent<ThrowingListener>();
  mover.AddComponent<ContactRecorder>(journal_);
  Make("target", {0, 0, 0}, Body::kNone, true);
  world_.StepFrames(3, 0.02);
  EXPECT_TRUE(world_.Log().Contains(
      log::Level::kError, "Exception in ThrowingListener.OnTriggerEnter on 'mover': no enemy here"));
  EXPECT_TRUE(
      world_.Log().Contains(log::Level::kError, "ThrowingListener.OnTriggerStay on 'mover': still none"));
  EXPECT_EQ(Count(journal_, "mover:TriggerEnter:target"), 1);
  // Three steps make one enter and two stays. The counts show that a throw stops neither the next
  // listener on the object nor the following steps.
  EXPECT_EQ(Count(journal_, "mover:TriggerStay:target"), 2);
  EXPECT_EQ(Count(journal_, "target:TriggerStay:mover"), 2);
}

// The body and recorder sit on the parent, the only collider of that side on the child. Messages
// reach the body's object, while the other side is told of the collider that touched.
TEST_F(Contacts, BodyObjectHearsItsChildCollidersAndLayerMatrixSilencesPairs) {
  GameObject& parent = world_.World().CreateObject("parent");
  parent.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  parent.AddComponent<ContactRecorder>(journal_);
  GameObject& child = world_.World().CreateObject("child", &parent.GetTransform());
  child.AddComponent<BoxCollider>();
  GameObject& zone = Make("zone", {0, 0, 0}, Body::kNone, true);
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("parent:TriggerEnter:zone", "zone:TriggerEnter:child"));

  child.SetLayer(4);
  // A layer rule set during a contact ends it with exit messages, unlike disabling a collider,
  // which is silent.
  PhysicsWorld::Of(world_.World()).IgnoreLayerCollision(4, 0);
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("parent:TriggerExit:zone", "zone:TriggerExit:child"));
  // Still overlapping after the move, so silence here comes from the layer rule and not from
  // distance.
  zone.GetTransform().SetPosition({0.1f, 0, 0});
  world_.StepFrames(2, 0.02);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Contacts, CollisionReportsPointsNormalAndRelativeVelocity) {
  // Ten wide and one thick around the origin, so the floor's top is at y = 0.5.
  Make("floor", {0, 0, 0}, Body::kNone, false).GetComponent<BoxCollider>()->SetSize({10, 1, 10});
  GameObject& ball = world_.World().CreateObject("ball");
  ball.GetTransform().SetPosition({0, 2, 0});
  ball.AddComponent<SphereCollider>(0.5f);
  ball.AddComponent<RigidBody>().SetVelocity({0, -5, 0});
  ContactRecorder& recorder = ball.AddComponent<ContactRecorder>(journal_);
  // The ball's underside starts at y = 1.5, one unit above the floor. At 5 units a second it lands
  // after about ten of these thirty steps.
  world_.StepFrames(30, 0.02);
  EXPECT_EQ(Count(Take(), "ball:CollisionEnter:floor"), 1);
  const Collision& hit = recorder.lastCollision;
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  // The ball arrives at about 5 units a second. A value below -4 shows the speed of the approach,
  // not what is left once the floor has stopped it.
  EXPECT_LT(hit.relativeVelocity.y, -4.0f);
  EXPECT_EQ(hit.own.Get(), ball.GetComponent<SphereCollider>());
  // The body named is that of the other side, and the floor has none.
  EXPECT_FALSE(hit.rigidBody);
}

TEST_F(Contacts, TurningASolidIntoATriggerEndsTheCollisionAndStartsATriggerContact) {
  Make("floor", {0, 0, 0}, Body::kNone, false).GetComponent<BoxCollider>()->SetSize({10, 1, 10});
  GameObject& crate = Make("crate", {0, 1.2f, 0}, Body::kDynamic, false);
  // Make turns gravity off; the crate needs it to drop the 0.2 between its underside at 0.7 and
  // the floor's top at 0.5.
  crate.GetComponent<RigidBody>()->SetUseGravity(true);
  world_.StepFrames(30, 0.02);
  EXPECT_THAT(Take(), ElementsAre("floor:CollisionEnter:crate", "crate:CollisionEnter:floor"));
  crate.GetComponent<BoxCollider>()->SetTrigger(true);
  world_.StepFrames(1, 0.02);
  // One step closes the old contact and opens the new one. The exits come before the enters, so a
  // listener does not hold both kinds at once.
  EXPECT_THAT(Take(), ElementsAre("floor:CollisionExit:crate", "crate:CollisionExit:floor",
                                  "floor:TriggerEnter:crate", "crate:TriggerEnter:floor"));
  world_.StepFrames(60, 0.02);  // falls through and out
  const Journal journal = Take();
  // To leave, the crate's centre must sink from about y = 1 to below -1. The floor was made first,
  // so the crate's exit is the last line.
  EXPECT_EQ(Count(journal, "crate:TriggerExit:floor"), 1);
  EXPECT_EQ(journal.back(), "crate:TriggerExit:floor");
}

}  // namespace
}  // namespace lancer::physics

namespace lancer::physics {
namespace {

// Moves its object by a fixed offset in every fixed step, as a physics-step animation would.
class FixedStepMover : public engine::Component {
 public:
  explicit FixedStepMover(glm::vec3 step) : step_(step) {}
  // World space, so a turned object still moves along the path the test expects.
  void FixedUpdate() override { GetTransform().Translate(step_, engine::Space::kWorld); }

 private:
  glm::vec3 step_;
};

struct TunnelCase {
  const char* name;
  bool kinematic;
  float stepX;  // units per fixed step
  // Full extents, not half. The extent along x, set against stepX, decides whether single
  // positions can miss a gate.
  glm::vec3 size{0.2f, 0.2f, 0.2f};
  int frames = 3;  // of one fixed step each
};

class FastMover : public ::testing::TestWithParam<TunnelCase> {};

// A mover must report each thin trigger it crosses even when it overlaps none at the end of a
// step. With stepX 12 it goes from x = -1 to 11 in one step and jumps over the gates at 2 to 9;
// backward it goes from 12 to 0. Each gate must give one enter, in the order met along the path,
// and one exit.
TEST_P(FastMover, ReportsEveryThinTriggerOnItsPathOnceInPathOrder) {
  const TunnelCase& c = GetParam();
  Journal journal;
  testing::TestWorld test;
  engine::World& world = test.World();
  // Eight gates 0.05 thick, one unit apart, between x = 2 and x = 9; a wall far beyond is not on the path.
  for (int i = 0; i < 8; ++i) {
    GameObject& gate = world.CreateObject("gate" + std::to_string(i));
    gate.GetTransform().SetPosition({2.0f + static_cast<float>(i), 0, 0});
    gate.AddComponent<BoxCollider>(glm::vec3(0.05f, 3, 3), ColliderDef{.isTrigger = true});
  }
  GameObject& lancer = world.CreateObject("lancer");
  // Three units outside the first gate on its way, so it starts clear of them all.
  const float start = c.stepX > 0 ? -1.0f : 12.0f;
  lancer.GetTransform().SetPosition({start, 0, 0});
  lancer.AddComponent<BoxCollider>(c.size);
  lancer.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = c.kinematic, .useGravity = false});
  lancer.AddComponent<ContactRecorder>(journal);
  test.StepFrames(1, 0.02);  // settles at the start
  // Added after the first frame, so the mover already has a settled pose from which the first long
  // step is measured.
  lancer.AddComponent<FixedStepMover>(glm::vec3(c.stepX, 0, 0));
  test.StepFrames(c.frames, 0.02);

  Journal enters;
  for (const std::string& line : journal) {
    // The prefix "lancer:TriggerEnter:" is 20 characters long, so the rest of the line is the
    // gate's name.
    if (line.starts_with("lancer:TriggerEnter:")) enters.push_back(line.substr(20));
  }
  Journal expected;
  // Going backward the gates are met from 7 down to 0.
  for (int i = 0; i < 8; ++i) expected.push_back("gate" + std::to_string(c.stepX > 0 ? i : 7 - i));
  EXPECT_EQ(enters, expected);
  for (int i = 0; i < 8; ++i) {
    const std::string gate = "gate" + std::to_string(i);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "lancer:TriggerExit:" + gate), 1) << gate;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), gate + ":TriggerEnter:lancer"), 0)
        << "no listener there";
  }
}

// The first three cases cross the whole row in one step. ThinPlate moves 0.6 a step, while plate
// and gate together are only 0.07 thick, and covers 15 units in 25 steps. Creeping moves 0.04 a
// step against a joint thickness of 0.25, so it overlaps a gate for about six steps, and 300 steps
// carry it 12 units, from -1 to 11.
INSTANTIATE_TEST_SUITE_P(Paths, FastMover,
                         ::testing::Values(TunnelCase{"KinematicForward", true, 12},
                                           TunnelCase{"KinematicBackward", true, -12},
                                           TunnelCase{"TeleportedDynamic", false, 12},
                                           // Thin across its path: swept although it is wide and tall.
                                           TunnelCase{"ThinPlate", true, 0.6f, {0.02f, 3, 3}, 25},
                                           // Slow for its width: the discrete contacts see every gate.
                                           TunnelCase{"Creeping", true, 0.04f, {0.2f, 0.2f, 0.2f}, 300}),
                         [](const ::testing::TestParamInfo<TunnelCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace lancer::physics

namespace lancer::physics {
namespace {

// Trigger pairs nobody listens to are left out of the physics; one becomes a pair once either side, or
// the body a collider rides on, has a listener, and hears a contact under way as going on.
TEST(ContactListeners, TriggerPairsWithoutListenersAreLeftOutUntilOneSideListens) {
  Journal journal;
  testing::TestWorld test;
  engine::World& world = test.World();
  engine::GameObject& rig = world.CreateObject("rig");
  rig.AddComponent<CapsuleCollider>(0.5f, 2.0f, 1, ColliderDef{.isTrigger = true});
  engine::GameObject& limb = world.CreateObject("limb");
  limb.GetTransform().SetParent(&rig.GetTransform());
  limb.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
  engine::GameObject& hand = world.CreateObject("hand");
  hand.GetTransform().SetParent(&limb.GetTransform());
  hand.AddComponent<SphereCollider>(0.2f);
  // Counts the pairs held by Bullet's broadphase. This shows whether a pair was left out early,
  // which a silent journal alone could not tell from a pair that was tested but had no listener.
  auto pairs = [&] {
    return DynamicsAccess::World(PhysicsWorld::Of(world)).getPairCache()->getNumOverlappingPairs();
  };
  for (int frame = 0; frame < 4; ++frame) {
    // Switches between 0 and 0.1, so the body keeps moving while the hand stays inside the
    // capsule.
    limb.GetTransform().SetLocalPosition({0, 0.1f * static_cast<float>(frame % 2), 0});  // animated
    test.StepFrames(1, 0.02);
  }
  EXPECT_EQ(pairs(), 0);

  limb.AddComponent<ContactRecorder>(journal);  // on the body's object: heard for the hand
  test.StepFrames(1, 0.02);
  EXPECT_EQ(pairs(), 1);
  // A stay although it is the first message heard, because the overlap began before the listener
  // came. Only the limb has a recorder, so there is one line and not two.
  EXPECT_THAT(journal, ElementsAre("limb:TriggerStay:rig"));
  journal.clear();
  limb.GetTransform().SetLocalPosition({5, 0, 0});
  test.StepFrames(1, 0.02);
  EXPECT_THAT(journal, ElementsAre("limb:TriggerExit:rig"));
  journal.clear();
  // After a real exit the return is a new contact, so this time it is an enter.
  limb.GetTransform().SetLocalPosition({0, 0, 0});
  test.StepFrames(1, 0.02);
  EXPECT_THAT(journal, ElementsAre("limb:TriggerEnter:rig"));
}

TEST(ContactListeners, AListenerAddedOrRemovedDuringAContactIsHeardFromTheNextStep) {
  Journal journal;
  testing::TestWorld test;
  engine::World& world = test.World();
  engine::GameObject& gate = world.CreateObject("gate");
  gate.AddComponent<BoxCollider>(glm::vec3(1), ColliderDef{.isTrigger = true});
  engine::GameObject& mover = world.CreateObject("mover");
  mover.AddComponent<BoxCollider>(glm::vec3(1));
  mover.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
  // The boxes overlap from the start, so the contact is already under way when the recorder is
  // added.
  test.StepFrames(2, 0.02);
  EXPECT_THAT(journal, IsEmpty());

  auto& recorder = gate.AddComponent<ContactRecorder>(journal);
  test.StepFrames(1, 0.02);
  EXPECT_THAT(journal, ElementsAre("gate:TriggerStay:mover"));
  world.Destroy(recorder);
  test.StepFrames(1, 0.02);
  // Clears whatever the recorder wrote in the frame of its removal, since a destroyed component
  // may work until the end of that frame. Only the two steps after it must be silent.
  journal.clear();
  test.StepFrames(2, 0.02);
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace lancer::physics

namespace lancer::physics {
namespace {

TEST(IgnoredPairs, BodiesThatIgnoreEachOtherNeitherTouchNorPushUntilToldAgain) {
  Journal journal;
  testing::TestWorld test;
  engine::World& world = test.World();
  // Makes a ball of radius 0.5 that floats without gravity, so a change in the distance between
  // two of them comes from their contact.
  auto ball = [&](const std::string& name, float x) -> RigidBody& {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition({x, 0, 0});
    object.AddComponent<SphereCollider>(0.5f);
    object.AddComponent<ContactRecorder>(journal);
    return object.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
  };
  RigidBody& a = ball("a", 0);
  RigidBody& b = ball("b", 0.6f);  // overlapping by 0.4
  // Set before the first step, so no contact exists yet that would have to end with an exit.
  a.IgnoreCollisionWith(b);
  // The rule may be kept on one side only, so either answer will do.
  EXPECT_TRUE(b.IgnoresCollisionWith(a) || a.IgnoresCollisionWith(b));
  test.StepFrames(10, 0.02);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_NEAR(b.GetTransform().Position().x - a.GetTransform().Position().x, 0.6f, 1e-4f) << "no push";

  // Passing false lifts the rule. The balls still overlap, so they now collide and are pushed
  // apart from 0.6 towards 1.
  a.IgnoreCollisionWith(b, false);
  test.StepFrames(10, 0.02);
  EXPECT_THAT(journal, ::testing::Contains("a:CollisionEnter:b"));
  EXPECT_GT(b.GetTransform().Position().x - a.GetTransform().Position().x, 0.65f) << "pushed apart";
}

}  // namespace
}  // namespace lancer::physics

namespace lancer::physics {
namespace {

// The physics' own time, as a front end's timings show it: every fixed step counted, the game's contact
// handlers (here one far slower than any step) left out.
class SlowHandler : public engine::Component, public ContactListener {
 public:
  // Long enough that five steps with two boxes stay well below it; the last check of the test
  // depends on that gap.
  static constexpr auto kDelay = std::chrono::milliseconds(200);
  void OnTriggerEnter(Collider&) override {
    std::this_thread::sleep_for(kDelay);
    ++entered;
  }
  int entered = 0;
};

TEST(PhysicsStepTime, CountsEveryFixedStepButNotTheContactHandlers) {
  testing::TestWorld test;
  engine::World& world = test.World();
  engine::GameObject& gate = world.CreateObject("gate");
  gate.AddComponent<BoxCollider>(glm::vec3(1), ColliderDef{.isTrigger = true});
  const SlowHandler& handler = gate.AddComponent<SlowHandler>();
  engine::GameObject& mover = world.CreateObject("mover");
  mover.GetTransform().SetPosition({-4, 0, 0});
  mover.AddComponent<BoxCollider>(glm::vec3(1));
  mover.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
  const PhysicsWorld& physics = PhysicsWorld::Of(world);
  // The totals run on over the life of the world, so the test works with differences from this
  // point.
  const PhysicsWorld::StepTime before = physics.StepTimeSoFar();

  test.StepFrames(2, 0.02);  // one fixed step a frame
  // From four units away straight onto the gate, which brings the one slow enter within the next
  // three frames.
  mover.GetTransform().SetPosition({0, 0, 0});
  test.StepFrames(3, 0.02);
  test.StepFrames(1, 0.01);  // shorter than a fixed step: none runs

  // Without a handler call the time limit below would prove nothing.
  ASSERT_EQ(handler.entered, 1);
  const PhysicsWorld::StepTime after = physics.StepTimeSoFar();
  // Two frames and three frames with one step each, then a frame of 0.01 with none, make five.
  EXPECT_EQ(after.steps - before.steps, 5u);
  EXPECT_GT(after.seconds, before.seconds);
  // The handler slept for at least 0.2 seconds, so a total that included it could not stay below
  // that.
  EXPECT_LT(after.seconds - before.seconds, std::chrono::duration<double>(SlowHandler::kDelay).count());
}

}  // namespace
}  // namespace lancer::physics
