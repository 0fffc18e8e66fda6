/*
 * Makes components, delayed calls, world systems, templates and scene builders throw on purpose,
 * and checks that the world logs the exception and carries on with the frame. Faulty notes each
 * hook in a journal before it may throw, so the journal shows what was reached and the log shows
 * what was caught. HookFault runs one scenario for each hook in turn, and the single tests after
 * it look at recovery: repeated throws, enabling again, pending calls and later objects. The last
 * test covers a world that was given no preference store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Journal;

// Throws from the one hook it is told, and records every hook it reaches.
class Faulty : public Component {
 public:
  Faulty(Journal& journal, std::string failing) : journal_(&journal), failing_(std::move(failing)) {
    // Invoke finds methods by name, so the method has to be bound before the tests can call
    // Invoke("Later", ...).
    BindMethod("Later", &Faulty::Later);
  }
  void Later() { Hook("Later"); }

 protected:
  void Awake() override { Hook("Awake"); }
  void OnEnable() override { Hook("OnEnable"); }
  void Start() override { Hook("Start"); }
  void FixedUpdate() override { Hook("FixedUpdate"); }
  void Update() override { Hook("Update"); }
  void LateUpdate() override { Hook("LateUpdate"); }
  void OnDisable() override { Hook("OnDisable"); }
  void OnDestroy() override { Hook("OnDestroy"); }
  void OnApplicationPause(bool) override { Hook("OnApplicationPause"); }

 private:
  void Hook(const std::string& hook) {
    // Recorded before the throw, so the failing hook itself counts as reached.
    journal_->push_back(hook);
    if (hook == failing_) throw std::runtime_error("broken " + hook);
  }
  Journal* journal_;
  std::string failing_;
};

// Counts its updates; stands for the rest of the world.
class Counter : public Component {
 public:
  int updates = 0;
  int lateUpdates = 0;

 protected:
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

struct FaultCase {
  const char* hook;
  bool disables;  // the component is left disabled after the throw
};

class HookFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  // Declared before world_ and so destroyed after it, because the components in the world keep a
  // pointer to this journal.
  Journal journal_;
  testing::TestWorld world_;
};

TEST_P(HookFault, IsLoggedWithItsPlaceAndTheFrameGoesOn) {
  const FaultCase& fault = GetParam();
  World& world = world_.World();
  Counter& bystander = world.CreateObject("bystander").AddComponent<Counter>();
  GameObject& object = world.CreateObject("crate");
  // The object is active, so Awake and OnEnable run inside this call. When one of them throws, the
  // exception must not escape from here, and the reference returned must still be usable.
  Faulty& faulty = object.AddComponent<Faulty>(journal_, fault.hook);
  faulty.Invoke("Later", 0);
  // Two 0.02 s frames: two fixed steps, two updates each.
  world_.StepFrames(2, 0.02);
  // The pause, the destroy and one more frame bring on the hooks that plain stepping does not
  // reach: OnApplicationPause, then OnDisable and OnDestroy at the end of that frame.
  world.SetApplicationPaused(true);
  world.Destroy(object);
  world_.StepFrames(1, 0.02);

  // For the Start case this reads "Exception in Faulty.Start on 'crate': broken Start".
  const std::string line =
      std::string("Exception in Faulty.") + fault.hook + " on 'crate': broken " + fault.hook;
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, line)) << line;
  // Two frames and then one more, so the bystander misses none, and the frame stepped after the
  // pause still updates.
  EXPECT_EQ(bystander.updates, 3);
  EXPECT_EQ(world.Find("crate"), nullptr) << "the destroy still happens";

  const auto reached = [&](const char* hook) { return std::count(journal_.begin(), journal_.end(), hook); };
  if (fault.disables) {
    EXPECT_EQ(reached("Update"), 0) << "a component that failed to set up gets no updates";
    // Compares two yes-or-no answers, so both hooks ran or neither did. A throw in Awake means
    // neither. A throw in OnEnable or Start means both, since OnEnable had already been delivered
    // when the component was disabled.
    EXPECT_EQ(reached("OnEnable") > 0, reached("OnDisable") > 0) << "OnDisable undoes a delivered OnEnable";
  } else {
    // Three frames (the object goes at the end of the last), the first fixed step before Start.
    EXPECT_EQ(reached("Update"), 3);
    EXPECT_EQ(reached("FixedUpdate"), 2);
    EXPECT_EQ(reached("LateUpdate"), 3);
    EXPECT_EQ(reached("OnDestroy"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookFault,
                         ::testing::Values(FaultCase{"Awake", true}, FaultCase{"OnEnable", true},
                                           FaultCase{"Start", true}, FaultCase{"FixedUpdate", false},
                                           FaultCase{"Update", false}, FaultCase{"LateUpdate", false},
                                           FaultCase{"Later", false}, FaultCase{"OnApplicationPause", false},
                                           FaultCase{"OnDisable", false}, FaultCase{"OnDestroy", false}),
                         [](const ::testing::TestParamInfo<FaultCase>& test) {
                           // The hook name becomes the end of the test's name. GoogleTest needs
                           // these to be unique and made of letters, digits or underscores.
                           return std::string(test.param.hook);
                         });

TEST(HookFaults, ThrowingUpdateIsLoggedEveryFrameAndTheComponentKeepsRunning) {
  Journal journal;
  testing::TestWorld world;
  Faulty& faulty = world.World().CreateObject("crate").AddComponent<Faulty>(journal, "Update");
  world.StepFrames(3);
  int lines = 0;
  for (const log::Entry& entry : world.Log().Entries())
    lines += entry.message.find("Faulty.Update") != std::string::npos;
  // One line for each frame: repeated identical errors are not merged, and a throw in Update does
  // not disable the component.
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(faulty.IsActiveAndEnabled());
}

TEST(HookFaults, ComponentThatFailedToStartStaysDisabledUntilEnabledAgain) {
  Journal journal;
  testing::TestWorld world;
  Faulty& faulty = world.World().CreateObject("crate").AddComponent<Faulty>(journal, "Awake");
  world.StepFrames(1);
  EXPECT_FALSE(faulty.Enabled());
  EXPECT_THAT(journal, ElementsAre("Awake"));
  // Awake is once only; enabling it again makes it live as usual.
  faulty.SetEnabled(true);
  world.StepFrames(1);
  // Awake is absent from the second round although failing_ still names it; a second call would
  // have been recorded and thrown again. OnEnable comes from SetEnabled itself, the rest from the
  // frame.
  EXPECT_THAT(journal, ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate"));
}

TEST(HookFaults, ThrowingDelayedCallLeavesTheComponentAbleToBindAndInvokeAgain) {
  Journal journal;
  testing::TestWorld world;
  Faulty& faulty = world.World().CreateObject("crate").AddComponent<Faulty>(journal, "Later");
  faulty.Invoke("Later", 0.01f);
  // Both calls throw, and both fall due within the three frames (0.05 s). The first throw must
  // leave this one in the queue, and afterwards nothing may stay pending.
  faulty.Invoke("Later", 0.02f);
  world.StepFrames(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Later"), 2) << "the second call still runs";
  EXPECT_FALSE(faulty.IsInvoking());
}

class FailingService : public WorldSystem {
 public:
  static constexpr SystemOrder kStepOrder = SystemOrder::kServices;
  explicit FailingService(World&) {}
  void FrameUpdate() override {
    // Counted before the throw, so passes tells how often the world tried. Two passes in two
    // frames mean that a failing system is not dropped.
    ++passes;
    throw std::runtime_error("service down");
  }
  int passes = 0;
};

TEST(HookFaults, ThrowingWorldSystemIsLoggedAndTheFrameGoesOn) {
  testing::TestWorld world;
  FailingService& service = world.World().GetSystem<FailingService>();
  Counter& counter = world.World().CreateObject("counter").AddComponent<Counter>();
  world.StepFrames(2);
  EXPECT_EQ(service.passes, 2);
  EXPECT_EQ(counter.lateUpdates, 2);
  EXPECT_TRUE(
      world.Log().Contains(log::Level::kError, "Exception in FailingService.FrameUpdate: service down"));
}

// Instantiates a template that throws half-way, once.
class Spawner : public Component {
 public:
  explicit Spawner(Template recipe) : recipe_(std::move(recipe)) {}

 protected:
  void Update() override {
    // The flag is set before Instantiate throws. Were it set afterwards, the exception would skip
    // it and each later Update would make another broken clone.
    if (std::exchange(done_, true)) return;
    GetWorld().Instantiate(recipe_);
  }

 private:
  Template recipe_;
  bool done_ = false;
};

TEST(HookFaults, ThrowingTemplateOrSceneBuilderDoesNotHoldBackLaterObjects) {
  Journal journal;
  testing::TestWorld world;
  // Adds a component first and then throws, so a half-built object is left behind for the world to
  // deal with. The scene builder below fails in the same way.
  const auto brokenBuild = [&](GameObject& root) {
    root.AddComponent<testing::Recorder>(journal);
    throw std::runtime_error("bad template");
  };
  world.World().CreateObject("spawner").AddComponent<Spawner>(Template{"Broken", brokenBuild});
  world.World().RegisterScene("Broken Scene", [&](World& w) { brokenBuild(w.CreateObject("scenery")); });
  // The load is carried out during the next frame, not here: in the journal the clone from that
  // frame's Update wakes up before the scenery does.
  world.World().LoadScene("Broken Scene");
  world.StepFrames(1);
  EXPECT_TRUE(
      world.Log().Contains(log::Level::kError, "Exception in Spawner.Update on 'spawner': bad template"));
  EXPECT_TRUE(
      world.Log().Contains(log::Level::kError, "Scene 'Broken Scene' stopped building: bad template"));
  // What was built before the throw came alive (the scene load then cleared the clone), and objects made
  // afterwards awake at once as usual.
  EXPECT_THAT(journal, ElementsAre("Broken(Clone):Awake", "Broken(Clone):OnEnable", "Broken(Clone):OnDisable",
                                   "Broken(Clone):OnDestroy", "scenery:Awake", "scenery:OnEnable"));
  // While a template or scene is being built, Awake is held back. If a throw left that hold in
  // place, this object would never wake up, so its Awake must appear without stepping a frame.
  world.World().CreateObject("later").AddComponent<testing::Recorder>(journal);
  EXPECT_THAT(journal, Contains("later:Awake"));
}

TEST(Prefs, WorldWithoutAStoreLogsOnceAndKeepsValuesInMemory) {
  testing::TestWorld world;
  store::PrefsStore& prefs = world.World().Prefs();
  prefs.SetInt("CurrentLevelNo", 4);
  // Asking again must return the same store; a fresh one for each call would lose the value set
  // above.
  EXPECT_EQ(&world.World().Prefs(), &prefs);
  EXPECT_EQ(world.World().Prefs().GetInt("CurrentLevelNo"), 4);
  int errors = 0;
  for (const log::Entry& entry : world.Log().Entries()) errors += entry.level == log::Level::kError;
  // Prefs was called three times, yet the error is logged once.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(world.Log().Contains(log::Level::kError, "World::Prefs used before SetPrefs"));
}

}  // namespace
}  // namespace lancer::engine
