/*
 * Pins down which hooks a component gets, in what order and how often, from creation to
 * destruction. Recorder writes entries such as "a:Awake" into the fixture's journal, and Take
 * empties it, so each check covers just what happened since the last one. Activating and enabling
 * call their hooks at once, Start waits for the next frame, and destruction waits for the end of a
 * frame. Frame lengths are chosen against the fixed step of 0.02 s, which decides where
 * FixedUpdate appears. Further tests cover references to destroyed objects, templates, single
 * instances and searches by type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/instance.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;

class Lifecycle : public ::testing::Test {
 protected:
  // On an active object Awake and OnEnable are already in the journal when this returns; under an
  // inactive parent nothing is.
  GameObject& Spawn(const std::string& name, Transform* parent = nullptr) {
    GameObject& object = world_.World().CreateObject(name, parent);
    object.AddComponent<Recorder>(journal_);
    return object;
  }
  // Returns the entries and leaves the journal empty. Calling it without using the result throws
  // away the entries made during setup.
  Journal Take() { return std::exchange(journal_, {}); }

  Journal journal_;  // outlives the world, whose teardown still reports hooks
  testing::TestWorld world_;
};

TEST_F(Lifecycle, FirstFrameRunsHooksInFrameOrder) {
  // A 0.02 s frame holds exactly one fixed step.
  Spawn("a");
  world_.StepFrames(1, 0.02);
  // The fixed step comes before Start within a frame, so the first one passes this component by.
  // From the second frame on, FixedUpdate leads the list.
  EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

// Components that override one per-frame hook each keep getting that hook, frame after frame, next to
// components that override none (whose hooks the world stops calling).
TEST_F(Lifecycle, EachPerFrameHookReachesTheComponentsThatOverrideIt) {
  struct Counts {
    int fixed = 0, update = 0, late = 0;
  } counts;
  struct OnFixed : Component {
    explicit OnFixed(Counts& c) : counts(c) {}
    void FixedUpdate() override { ++counts.fixed; }
    Counts& counts;
  };
  struct OnUpdate : Component {
    explicit OnUpdate(Counts& c) : counts(c) {}
    void Update() override { ++counts.update; }
    Counts& counts;
  };
  struct OnLate : Component {
    explicit OnLate(Counts& c) : counts(c) {}
    void LateUpdate() override { ++counts.late; }
    Counts& counts;
  };
  struct Idle : Component {};
  GameObject& object = world_.World().CreateObject("hooks");
  // Idle stands at both ends of the list, so leaving out components without hooks must not shift
  // or drop the ones in between.
  object.AddComponent<Idle>();
  object.AddComponent<OnFixed>(counts);
  object.AddComponent<OnUpdate>(counts);
  object.AddComponent<OnLate>(counts);
  object.AddComponent<Idle>();
  world_.StepFrames(5, 0.02);  // one fixed step a frame, none before the first
  EXPECT_EQ(counts.fixed, 4);
  EXPECT_EQ(counts.update, 5);
  EXPECT_EQ(counts.late, 5);
}

// Adds a component to another object when its own Update runs.
class SpawnerOnUpdate : public Component {
 public:
  SpawnerOnUpdate(Journal& journal) : journal_(&journal) {}
  void Update() override {
    if (done_) return;
    done_ = true;
    // This adds a component while the world is in the middle of running Updates. Awake and
    // OnEnable run right here, but the newcomer must not get Start, Update or LateUpdate in the
    // same frame.
    GetWorld().CreateObject("late").AddComponent<Recorder>(*journal_);
  }

 private:
  Journal* journal_;
  bool done_ = false;
};

TEST_F(Lifecycle, ComponentCreatedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
  world_.World().CreateObject("spawner").AddComponent<SpawnerOnUpdate>(journal_);
  world_.StepFrames(1, 0.01);
  EXPECT_THAT(Take(), ElementsAre("late:Awake", "late:OnEnable"));
  world_.StepFrames(1, 0.01);
  // The second 0.01 s frame completes a fixed step, but it comes before Start, so no FixedUpdate
  // is listed.
  EXPECT_THAT(Take(), ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

// Frames skip the hooks a type leaves to Component; these have their own, though not declared by the
// type itself or not visible from outside it.
class CountsFrames : public Component {
 public:
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  int fixedUpdates = 0;
  int updates = 0;
};
class InheritsCounting : public CountsFrames {};
class PrivateLateUpdate : public Component {
 public:
  int lateUpdates = 0;

 private:
  // Private access does not stop a virtual call made through Component, so this override must run.
  // Code that looks for overrides by naming the method from outside the class could not see it.
  void LateUpdate() override { ++lateUpdates; }
};

TEST_F(Lifecycle, HooksFromABaseInBetweenOrPrivateOnesRunEveryFrame) {
  GameObject& object = world_.World().CreateObject("o");
  auto& inherits = object.AddComponent<InheritsCounting>();
  auto& late = object.AddComponent<PrivateLateUpdate>();
  world_.StepFrames(3, 0.02);  // one fixed step a frame, none before the first Start
  EXPECT_EQ(inherits.fixedUpdates, 2);
  EXPECT_EQ(inherits.updates, 3);
  EXPECT_EQ(late.lateUpdates, 3);
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallsUntilActivatedWithTheirChildren) {
  GameObject& parent = world_.World().CreateObject("parent");
  parent.SetActive(false);
  // Added under an inactive parent, so even Awake waits, although the child's own flag is on.
  // ActiveSelf reads that flag alone, while ActiveInHierarchy also needs the parent to be active.
  GameObject& child = Spawn("child", &parent.GetTransform());
  world_.StepFrames(3, 0.02);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  // These two come from SetActive itself, before any frame is stepped; Start waits for the frame.
  EXPECT_THAT(Take(), ElementsAre("child:Awake", "child:OnEnable"));
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("child:Start", "child:Update", "child:LateUpdate"));

  parent.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("child:OnDisable"));
  parent.SetActive(true);
  world_.StepFrames(1, 0.02);
  // Awake and Start happen once in a lifetime.
  EXPECT_THAT(Take(), ElementsAre("child:OnEnable", "child:FixedUpdate", "child:Update", "child:LateUpdate"));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotUpdated) {
  GameObject& object = world_.World().CreateObject("a");
  // Switched off first so that the component can be disabled before Awake. On an active object,
  // AddComponent would have run Awake and OnEnable already.
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(journal_);
  recorder.SetEnabled(false);
  object.SetActive(true);
  world_.StepFrames(2, 0.02);
  // Awake depends on the object being active, not on the component being enabled. OnEnable and
  // Start are put off until it is enabled.
  EXPECT_THAT(Take(), ElementsAre("a:Awake"));
  EXPECT_FALSE(recorder.IsActiveAndEnabled());
  recorder.SetEnabled(true);
  world_.StepFrames(1, 0.02);
  EXPECT_THAT(Take(), ElementsAre("a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& parent = Spawn("parent");
  GameObject& child = Spawn("child", &parent.GetTransform());
  world_.StepFrames(1, 0.01);
  Take();
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
  Ref<Transform> childTransform(child.GetTransform());

  world_.World().Destroy(parent);
  EXPECT_TRUE(parentRef);
  // The request covers the children at once, but the objects stay alive and the references valid
  // until the frame ends.
  EXPECT_TRUE(child.IsDestroyRequested());
  world_.StepFrames(1, 0.01);
  // The doomed objects still get a full last frame; its FixedUpdate is there because two frames of
  // 0.01 s make one fixed step. The hooks go through the tree one kind at a time, parent first, so
  // OnDisable has reached the child before the parent gets OnDestroy.
  EXPECT_THAT(Take(), ElementsAre("parent:FixedUpdate", "child:FixedUpdate", "parent:Update", "child:Update",
                                  "parent:LateUpdate", "child:LateUpdate", "parent:OnDisable",
                                  "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(world_.World().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForGameTime) {
  Ref<GameObject> object(Spawn("a"));
  // Due at 0.5 s: still there after 0.45 s, gone after 0.55 s.
  world_.World().Destroy(*object, 0.5f);
  world_.StepSeconds(0.45);
  EXPECT_TRUE(object);
  world_.StepSeconds(0.1);
  EXPECT_FALSE(object);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
  GameObject& object = Spawn("a");
  world_.StepFrames(1, 0.01);
  Take();
  world_.World().Destroy(*object.GetComponent<Recorder>());
  world_.StepFrames(1, 0.01);
  EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
  // The component is gone, but its object lives on and can still be asked for components.
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, NeverActivatedObjectIsDestroyedWithoutHooks) {
  GameObject& object = world_.World().CreateObject("a");
  object.SetActive(false);
  object.AddComponent<Recorder>(journal_);
  world_.World().Destroy(object);
  world_.StepFrames(1);
  // OnDestroy pairs with Awake: a component that never woke up is not told that it is destroyed.
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, TemplateIsAwokenOnlyAfterItsWholeTreeIsBuilt) {
  // Awake of the root must already see the child that the recipe adds after it.
  struct FindsChild : Component {
    bool sawChild = false;
    void Awake() override { sawChild = GetTransform().Find("Child") != nullptr; }
  };
  Template recipe{"Enemy", [](GameObject& root) {
                    root.AddComponent<FindsChild>();
                    // The child is made after FindsChild was added. If Awake ran inside
                    // AddComponent, as it does for ordinary active objects, it would find no
                    // child.
                    root.GetWorld().CreateObject("Child", &root.GetTransform());
                  }};
  // The quaternion takes w first, so (1, 0, 0, 0) means no rotation.
  GameObject& copy = world_.World().Instantiate(recipe, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.Name(), "Enemy(Clone)");
  EXPECT_TRUE(copy.GetComponent<FindsChild>()->sawChild);
  EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 3));
  // The recipe can be used again, and each use builds a separate tree.
  GameObject& second = world_.World().Instantiate(recipe);
  EXPECT_NE(&second, &copy);
  EXPECT_TRUE(second.GetComponent<FindsChild>()->sawChild);
}

TEST_F(Lifecycle, ApplicationPauseAndFocusReachLiveComponentsOnly) {
  Spawn("on");
  GameObject& off = Spawn("off");
  off.SetActive(false);
  Take();
  world_.World().SetApplicationFocused(false);
  world_.World().SetApplicationPaused(true);
  world_.World().SetApplicationPaused(false);
  world_.World().SetApplicationFocused(true);
  // Delivered at once, without a frame. Each call reaches the live object once, and the inactive
  // one is told nothing.
  EXPECT_THAT(Take(), ElementsAre("on:Blur", "on:Pause", "on:Resume", "on:Focus"));
}

TEST_F(Lifecycle, RefReadsNoneAfterDestroyEvenWhenTheSlotIsReused) {
  Ref<GameObject> first(world_.World().CreateObject("first"));
  world_.World().Destroy(*first);
  world_.StepFrames(1);
  // This object may take over the slot that the first one left. If a handle held the slot alone,
  // the old reference would now point to this object, so the two handles must differ.
  GameObject& second = world_.World().CreateObject("second");
  EXPECT_FALSE(first);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_NE(first.GetHandle(), second.GetHandle());
}

struct Unique : Component {
  // Static, so it is shared by all worlds in the process and outlives each of them. A slot still
  // naming a destroyed component must therefore read as empty.
  static inline InstanceSlot<Unique> Instance;
  bool claimed = false;
  void Awake() override { claimed = Instance.Claim(*this); }
};

TEST_F(Lifecycle, InstanceIsTheFirstLiveOneAndADestroyedOneCountsAsNone) {
  Unique& first = world_.World().CreateObject("first").AddComponent<Unique>();
  // Claiming a taken slot fails and leaves the holder in place; the loser stays alive as an
  // ordinary component.
  Unique& second = world_.World().CreateObject("second").AddComponent<Unique>();
  EXPECT_TRUE(first.claimed);
  EXPECT_FALSE(second.claimed);
  EXPECT_EQ(Unique::Instance.Get(), &first);

  world_.World().Destroy(first.GetGameObject());
  world_.StepFrames(1);
  // The second one is still alive but does not move up. The slot stays empty until some component
  // claims it, as the third then does.
  EXPECT_EQ(Unique::Instance.Get(), nullptr);
  Unique& third = world_.World().CreateObject("third").AddComponent<Unique>();
  EXPECT_TRUE(third.claimed);
}

TEST_F(Lifecycle, FindFirstObjectByTypeSkipsInactiveUnlessAsked) {
  GameObject& hidden = Spawn("hidden");
  hidden.SetActive(false);
  EXPECT_EQ(world_.World().FindFirstObjectByType<Recorder>(), nullptr);
  EXPECT_EQ(world_.World().FindFirstObjectByType<Recorder>(true), hidden.GetComponent<Recorder>());
  GameObject& shown = Spawn("shown");
  // The hidden object was created first and still holds a Recorder, so the search must pass over
  // it and go on, not give up at the first inactive match.
  EXPECT_EQ(world_.World().FindFirstObjectByType<Recorder>(), shown.GetComponent<Recorder>());
}

}  // namespace
}  // namespace lancer::engine
