#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/anim/animator.h"
#include "platform/anim/look_at_hook.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace lancer::anim {
namespace {

using engine::GameObject;

// An enemy-like body: "Normal" walks the body along x once a second, "Shock" lifts it to y = 2, the
// "Freez" trigger shrinks it from any state, "Pop" plays once and returns to "Normal".
ControllerRef BodyController() {
  auto walk = std::make_shared<AnimationClip>();
  walk->name = "walk";
  walk->length = 1;
  walk->loop = true;
  walk->curves.push_back(BoneCurve{"Body", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {}, {}, Interpolation::kLinear});
  auto shock = std::make_shared<AnimationClip>();
  shock->length = 0.5f;
  shock->loop = true;
  shock->curves.push_back(BoneCurve{"Body", {{0, {0, 2, 0}}}, {}, {}, Interpolation::kLinear});
  auto freeze = std::make_shared<AnimationClip>();
  freeze->curves.push_back(BoneCurve{"Body", {}, {}, {{0, glm::vec3(0.5f)}}, Interpolation::kLinear});
  auto pop = std::make_shared<AnimationClip>();
  pop->length = 0.5f;
  pop->curves.push_back(
      BoneCurve{"Body", {}, {}, {{0, glm::vec3(1)}, {0.5f, glm::vec3(2)}}, Interpolation::kSmooth});

  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Normal", ParameterType::kBool, 1},
                            {"Shock", ParameterType::kBool, 0},
                            {"Freez", ParameterType::kTrigger, 0},
                            {"Speed", ParameterType::kFloat, 0}};
  controller->states = {{"Normal", walk, 1}, {"Shock", shock, 1}, {"Freez", freeze, 1}, {"Pop", pop, 1}};
  controller->transitions = {
      {"Normal", "Shock", {{"Shock", ConditionMode::kIf, 0}}, false, 1, 0.2f},
      {"Shock",
       "Normal",
       {{"Normal", ConditionMode::kIf, 0}, {"Shock", ConditionMode::kIfNot, 0}},
       false,
       1,
       0},
      {"Normal", "Pop", {{"Speed", ConditionMode::kGreater, 5}}, false, 1, 0},
      {"Pop", "Normal", {}, true, 1, 0},
      {"", "Freez", {{"Freez", ConditionMode::kIf, 0}}, false, 1, 0},
  };
  return controller;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : root_(world_.World().CreateObject("Enemy")) {
    body_ = &world_.World().CreateObject("Body", &root_.GetTransform()).GetTransform();
    animator_ = &root_.AddComponent<Animator>();
    animator_->SetController(BodyController());
  }
  // Frames of 1/60 s until `seconds` of game time have passed.
  void Run(double seconds) { world_.StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

  testing::TestWorld world_;
  GameObject& root_;
  engine::Transform* body_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, DefaultStatePlaysItsLoopingClip) {
  EXPECT_EQ(animator_->CurrentStateName(), "Normal");
  Run(0.5);
  EXPECT_NEAR(body_->LocalPosition().x, 0.5f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(body_->LocalPosition().x, 0.5f, 1e-4f);  // once round the loop
  EXPECT_NEAR(animator_->NormalizedTime(), 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, BoolTransitionCrossFadesOverItsDuration) {
  animator_->SetBool("Normal", false);
  animator_->SetBool("Shock", true);
  world_.StepFrames(1);
  EXPECT_EQ(animator_->CurrentStateName(), "Shock");
  EXPECT_TRUE(animator_->IsInTransition());
  world_.StepFrames(6);  // 0.1 s of the 0.2 s fade
  EXPECT_NEAR(body_->LocalPosition().y, 1.0f, 0.01f);
  world_.StepFrames(6);
  EXPECT_FALSE(animator_->IsInTransition());
  EXPECT_FLOAT_EQ(body_->LocalPosition().y, 2);

  animator_->SetBool("Shock", false);
  animator_->SetBool("Normal", true);
  world_.StepFrames(1);
  EXPECT_EQ(animator_->CurrentStateName(), "Normal");  // no fade: at once
  EXPECT_NEAR(body_->LocalPosition().y, 0, 1e-6f);
}

TEST_F(AnimatorTest, TriggerFiresOnceFromAnyStateAndIsConsumed) {
  animator_->SetTrigger("Freez");
  EXPECT_TRUE(animator_->GetBool("Freez"));
  world_.StepFrames(1);
  EXPECT_EQ(animator_->CurrentStateName(), "Freez");
  EXPECT_FALSE(animator_->GetBool("Freez"));
  EXPECT_FLOAT_EQ(body_->LocalScale().x, 0.5f);

  animator_->SetTrigger("Freez");  // no transition into the state already playing: it waits
  world_.StepFrames(3);
  EXPECT_TRUE(animator_->GetBool("Freez"));
  animator_->ResetTrigger("Freez");
  EXPECT_FALSE(animator_->GetBool("Freez"));
}

TEST_F(AnimatorTest, AnyStateTransitionTakesPriorityOverTheStatesOwn) {
  animator_->SetBool("Shock", true);
  animator_->SetTrigger("Freez");
  world_.StepFrames(1);
  EXPECT_EQ(animator_->CurrentStateName(), "Freez");
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheClipAndSmoothKeysEase) {
  animator_->SetFloat("Speed", 6);
  world_.StepFrames(1);
  ASSERT_EQ(animator_->CurrentStateName(), "Pop");
  animator_->SetFloat("Speed", 0);
  world_.StepFrames(7);
  const float share = (7.0f / 60) / 0.5f;
  EXPECT_NEAR(body_->LocalScale().x, 1 + share * share * (3 - 2 * share), 1e-4f);
  Run(0.5);
  EXPECT_EQ(animator_->CurrentStateName(), "Normal");
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePoseAndPlayJumps) {
  Run(0.25);
  animator_->SetEnabled(false);
  const float x = body_->LocalPosition().x;
  Run(0.25);
  EXPECT_FLOAT_EQ(body_->LocalPosition().x, x);
  animator_->SetEnabled(true);
  animator_->SetBool("Shock", true);  // else Shock returns to Normal at once
  animator_->Play("Shock");
  world_.StepFrames(1);
  EXPECT_FALSE(animator_->IsInTransition());
  EXPECT_FLOAT_EQ(body_->LocalPosition().y, 2);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredWithAWarning) {
  animator_->SetBool("Speed", true);
  animator_->SetTrigger("Nope");
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "SetBool \"Speed\""));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "SetTrigger \"Nope\""));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0);
}

// A head that looks at whatever it is told, recording when it runs relative to the pose and LateUpdate.
class Looker : public engine::Component, public LookAtHook {
 public:
  Looker(std::vector<std::string>& journal, engine::Transform& body) : journal_(journal), body_(body) {}
  float weight = 1;
  float clamp = 0.5f;
  glm::vec3 target{0, 0, 0};

  void OnAnimatorIK(Animator& animator, int) override {
    journal_.push_back("ik x=" + std::to_string(static_cast<int>(body_.LocalPosition().x * 60 + 0.5f)));
    animator.SetLookAtWeight(weight, 0, 1, 0, clamp);
    animator.SetLookAtPosition(target);
  }

 protected:
  void Update() override { journal_.push_back("update"); }
  void LateUpdate() override { journal_.push_back("late"); }

 private:
  std::vector<std::string>& journal_;
  engine::Transform& body_;
};

TEST_F(AnimatorTest, LookAtHookRunsAfterThePoseAndBeforeLateUpdate) {
  std::vector<std::string> journal;
  root_.AddComponent<Looker>(journal, *body_).weight = 0;
  world_.StepFrames(2);
  // The hook sees the body already moved by this frame's pose (x in sixtieths).
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "ik x=1", "late", "update", "ik x=2", "late"}));
}

// Hooks added or destroyed after the animator's first frames are found, and dropped, from the next frame.
TEST_F(AnimatorTest, LookAtHooksFollowTheObjectsComponents) {
  std::vector<std::string> journal;
  world_.StepFrames(2);
  Looker& looker = root_.AddComponent<Looker>(journal, *body_);
  looker.weight = 0;
  world_.StepFrames(2);
  world_.World().Destroy(looker);  // gone at the end of the next frame
  world_.StepFrames(3);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& line) { return line[0] == 'i'; }), 3);
}

struct LookCase {
  glm::vec3 target;
  float weight;
  float clamp;
  float expectedDegrees;  // turn of the head's forward (+z) towards the target
};
class HeadLook : public AnimatorTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(HeadLook, TurnsTheHeadByWeightWithinTheClamp) {
  std::vector<std::string> journal;
  engine::Transform& head = world_.World().CreateObject("Head", body_).GetTransform();
  animator_->headBonePath = "Body/Head";
  Looker& looker = root_.AddComponent<Looker>(journal, *body_);
  looker.weight = GetParam().weight;
  looker.clamp = GetParam().clamp;
  animator_->Play("Freez");  // a still pose: only the look-at moves the head
  for (int frame = 0; frame < 3; ++frame) {
    looker.target = head.Position() + GetParam().target;
    world_.StepFrames(1);  // repeated frames must not pile the turn up
  }
  const float degrees = glm::degrees(std::acos(std::clamp(head.Forward().z, -1.0f, 1.0f)));
  EXPECT_NEAR(degrees, GetParam().expectedDegrees, 0.05f);
}
INSTANTIATE_TEST_SUITE_P(Targets, HeadLook,
                         ::testing::Values(LookCase{{1, 0, 0}, 1, 0.5f, 90},  // to the side, full weight
                                           LookCase{{1, 0, 0}, 0.5f, 0.5f, 45},
                                           LookCase{{1, 0, 1}, 1, 0.5f, 45},
                                           LookCase{{1, 0, -4}, 1, 0.5f, 90},  // behind: clamped to 90
                                           LookCase{{1, 0, -4}, 1, 0, 180 - 14.036f},
                                           LookCase{{1, 0, 0}, 1, 1, 0},  // fully clamped
                                           LookCase{{1, 0, 0}, 0, 0.5f, 0}));

}  // namespace
}  // namespace lancer::anim
