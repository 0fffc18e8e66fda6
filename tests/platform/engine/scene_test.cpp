/*
 * Registers two small scenes as builder functions and checks how the world loads, replaces and
 * reloads them. A load request only takes effect at the end of a frame, so the tests request, step
 * one frame and then look at the objects, the journal and the log. One component marks its object
 * to survive loads and another claims a static instance slot, which shows what is carried over and
 * what is rebuilt.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/instance.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// A unique per-scene manager, as gameplay scenes have.
struct Manager : Component {
  // Static, so it is shared by all worlds and outlives each of them; every newly built manager
  // claims it in Awake.
  static inline InstanceSlot<Manager> Instance;
  void Awake() override { Instance.Claim(*this); }
};

// Survives scene loads and counts its own creations.
struct Keeper : Component {
  // Keeps its value from one test to the next, so SetUp has to reset it.
  static inline int created = 0;
  void Awake() override {
    ++created;
    GetWorld().DontDestroyOnLoad(GetGameObject());
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keeper::created = 0;
    engine::World& world = world_.World();
    // The builders capture the fixture because they run later, when the scene is loaded. The world
    // is a member of that fixture, so the pointer stays valid for as long as the world can call
    // them.
    world.RegisterScene("Splash", [this](engine::World& w) {
      w.CreateObject("keeper").AddComponent<Keeper>();
      w.CreateObject("splash").AddComponent<Recorder>(journal_);
    });
    world.RegisterScene("Final Gameplay", [this](engine::World& w) {
      w.CreateObject("manager").AddComponent<Manager>();
      w.CreateObject("level").AddComponent<Recorder>(journal_);
    });
  }

  Journal journal_;  // outlives the world, whose teardown still reports hooks
  testing::TestWorld world_;
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  engine::World& world = world_.World();
  EXPECT_EQ(world.ActiveSceneName(), "");
  world.LoadScene("Splash");
  // The request alone has built nothing yet.
  EXPECT_EQ(world.ObjectCount(), 0u);
  world_.StepFrames(1);
  EXPECT_EQ(world.ActiveSceneName(), "Splash");
  ASSERT_NE(world.Find("keeper"), nullptr);
  Ref<GameObject> keeper(world.Find("keeper"));

  // Removes the hooks noted while the splash scene was built, so the list below starts with its
  // first full frame.
  journal_.clear();
  world.LoadScene("Final Gameplay");
  world_.StepFrames(1);
  EXPECT_EQ(world.ActiveSceneName(), "Final Gameplay");
  // The old scene still gets its whole frame before it is torn down, and only then is the new one
  // built. The new level has no Start yet, because that waits for its first frame.
  EXPECT_THAT(journal_, ElementsAre("splash:Start", "splash:Update", "splash:LateUpdate", "splash:OnDisable",
                                    "splash:OnDestroy", "level:Awake", "level:OnEnable"));
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.Find("splash"), nullptr);
  EXPECT_EQ(Keeper::created, 1);
}

TEST_F(SceneTest, ReloadRebuildsTheSceneAndTheNewManagerBecomesTheInstance) {
  engine::World& world = world_.World();
  world.LoadScene("Final Gameplay");
  world_.StepFrames(1);
  Manager* first = Manager::Instance.Get();
  ASSERT_NE(first, nullptr);
  // Tells whether the old manager is gone. Comparing raw addresses would not, since the new
  // manager may be allocated where the old one was.
  Ref<Manager> firstRef(first);

  world.LoadScene(world.ActiveSceneName());
  world_.StepFrames(1);
  EXPECT_FALSE(firstRef);
  ASSERT_NE(Manager::Instance.Get(), nullptr);
  // Ties the instance to the object of the rebuilt scene, so a stale pointer in the slot would
  // fail here.
  EXPECT_EQ(&Manager::Instance->GetGameObject(), world.Find("manager"));
}

TEST_F(SceneTest, AsyncLoadCompletesWhenTheSceneIsBuilt) {
  AsyncOperation operation = world_.World().LoadSceneAsync("Final Gameplay");
  EXPECT_FALSE(operation.IsDone());
  world_.StepFrames(1);
  EXPECT_TRUE(operation.IsDone());
  EXPECT_NE(world_.World().Find("level"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndNothingChanges) {
  world_.World().LoadScene("Splash");
  world_.StepFrames(1);
  world_.World().LoadScene("Nope");
  // The step gives a wrongly queued load the chance to take effect before the checks.
  world_.StepFrames(1);
  EXPECT_EQ(world_.World().ActiveSceneName(), "Splash");
  EXPECT_NE(world_.World().Find("splash"), nullptr);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "Scene 'Nope'"));
}

TEST_F(SceneTest, ChildCannotBeKeptAloneThroughSceneLoads) {
  GameObject& root = world_.World().CreateObject("root");
  GameObject& child = world_.World().CreateObject("child", &root.GetTransform());
  // The child's root would still be destroyed by a load, so the request is refused with a warning
  // and the child stays unmarked.
  world_.World().DontDestroyOnLoad(child);
  EXPECT_FALSE(world_.World().SurvivesSceneLoads(child));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "only works for root objects"));
}

}  // namespace
}  // namespace lancer::engine
