// Computer lancers and duels, through levels built from the game's kinds: the wait and the swing, the
// turn away from a blocking wall, a duel repeating under one seed, and the duel table.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "duel_scene.h"

namespace lancer::lancers::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

float PivotAngle(const PlayerArrowController& lancer) {
  return engine::EulerAngles(lancer.pivotforPlayer->Rotation()).z;
}

// A computer lancer pointing up from a floor, under a ceiling it can aim at.
std::string Upright(const std::string& extra = "") {
  return R"({"kind": "wall", "x": 0, "y": -0.25, "size": [30, 0.5]},
{"kind": "wall", "x": 0, "y": 12, "size": [30, 0.5]},
{"kind": "ai_lancer", "id": "bot", "x": 0, "y": 1)" +
         extra + "}";
}

struct Swing {
  double idle = -1;   // s from activation to the swing
  double swing = -1;  // s of the swing
  glm::vec3 landed{0};
};

Swing FirstSwing(std::uint64_t seed) {
  DuelScene duel(1, Upright());
  duel.scene.run.World().GetRandom().SetSeed(seed);
  auto& ai = duel.Entry<PlayerArrowController>("bot");
  Swing seen;
  double activated = -1;
  double started = -1;
  for (int frame = 0; frame < 60 * 8 && seen.swing < 0; ++frame) {
    duel.scene.run.StepFrames(1);
    const double now = duel.scene.run.World().GetTime().GameTime();
    if (activated < 0 && ai.GetGameObject().ActiveInHierarchy()) activated = now;
    if (started < 0 && ai.isAiming) {
      started = now;
      seen.idle = now - activated;
    }
    if (started >= 0 && !ai.isAiming) {
      seen.swing = now - started;
      EXPECT_TRUE(ai.isLaunched);
    }
  }
  duel.scene.run.StepSeconds(1);
  seen.landed = ai.pivotforPlayer->Position();
  EXPECT_FALSE(ai.isTweening);
  return seen;
}

TEST(ComputerLancer, WaitsThenSwingsForTimesInItsRangesAndLaunches) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    const Swing seen = FirstSwing(seed);
    EXPECT_GE(seen.idle, 1.4 - kFrame);
    EXPECT_LE(seen.idle, 2.1 + 2 * kFrame);
    EXPECT_GE(seen.swing, 2.0 - kFrame);
    EXPECT_LE(seen.swing, 3.2 + 2 * kFrame);
  }
}

TEST(ComputerLancer, ADuelRepeatsExactlyUnderTheSameSeed) {
  const Swing first = FirstSwing(7);
  const Swing again = FirstSwing(7);
  const Swing other = FirstSwing(8);
  EXPECT_EQ(first.idle, again.idle);
  EXPECT_EQ(first.swing, again.swing);
  EXPECT_EQ(first.landed, again.landed);
  EXPECT_TRUE(first.idle != other.idle || first.landed != other.landed);
}

TEST(ComputerLancer, OneThatCanNotMoveNeverSwings) {
  DuelScene duel(1, Upright(R"(, "AiCanNotMove": true)"));
  auto& ai = duel.Entry<PlayerArrowController>("bot");
  duel.scene.run.StepSeconds(6);
  EXPECT_TRUE(ai.GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(ai.isAiming);
  EXPECT_FALSE(ai.isLaunched);
}

struct BlockCase {
  const char* name;
  float wallX;       // the wall beside the free end (the top face, at y = 2 straight and 1.4 bent)
  glm::vec2 wanted;  // the drag that turns into it
  float awaySign;    // sign of the new target's x
};

class BlockedTurn : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockedTurn, SecondBlockedFrameRetargetsAwayAndTheLancerThenTurnsAway) {
  const BlockCase c = GetParam();
  DuelScene duel(1, Upright(R"(, "aiIdleDelayRange": [0, 0], "aiAimHoldRange": [30, 30],
                              "aiRetargetTimeRange": [4, 5]}, {"kind": "wall", "x": )" +
                            std::to_string(c.wallX) + R"(, "y": 1.75, "size": [0.5, 1.5])"));
  auto& ai = duel.Entry<PlayerArrowController>("bot");
  for (int i = 0; i < 120 && !ai.isAiming; ++i) duel.scene.run.StepFrames(1);
  ASSERT_TRUE(ai.isAiming);
  duel.scene.run.StepFrames(2);  // the first steering frame only records the angle
  ai.aiTargetDrag = ai.aiDrag = c.wanted;
  ai.aiBlockedFrames = 0;
  const float start = PivotAngle(ai);

  duel.scene.run.StepFrames(1);
  EXPECT_EQ(ai.aiBlockedFrames, 1);
  EXPECT_EQ(ai.aiTargetDrag, c.wanted);
  duel.scene.run.StepFrames(1);
  EXPECT_EQ(ai.aiBlockedFrames, 0);
  EXPECT_EQ(ai.aiDrag, glm::vec2(0));
  const glm::vec2 away = ai.aiTargetDrag;
  EXPECT_EQ(std::copysign(1.0f, away.x), c.awaySign);
  EXPECT_GE(std::abs(away.x), 0.5f);
  EXPECT_LE(std::abs(away.x), 1.0f);
  EXPECT_LE(std::abs(away.y), 0.25f * std::abs(away.x) + 1e-6f);
  EXPECT_GE(ai.aiRetargetTime, 2.0f);
  EXPECT_LE(ai.aiRetargetTime, 4.0f);
  EXPECT_FLOAT_EQ(PivotAngle(ai), start);  // blocked frames do not turn

  duel.scene.run.StepFrames(30);
  // A negative steering delta (away from a right wall) raises the angle, a positive one lowers it.
  const float turned = engine::WrapDegrees(PivotAngle(ai) - start + 180) - 180;
  EXPECT_GT(turned * -c.awaySign, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Walls, BlockedTurn,
                         ::testing::Values(BlockCase{"WallOnTheRight", 0.65f, {1, 0}, -1},
                                           BlockCase{"WallOnTheLeft", -0.65f, {-1, 0}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The computer lancer "bot" rests at x = 10 pointing -x, its bottom in a wall; the player's lancer rests
// at x = 0..2 pointing +x. Each flies along y = 0 through the other.
const char* kDuel = R"({"kind": "wall", "id": "back", "x": 11.25, "y": 0, "size": [0.5, 4]},
{"kind": "wall", "x": -20.5, "y": 0, "size": [1, 30]},
{"kind": "ai_lancer", "id": "bot", "x": 10, "y": 0, "rotation": 90, "AiCanNotMove": true},
{"kind": "duel_trigger", "id": "duel", "x": 10, "y": 0, "ai": "bot")";

struct DuelCase {
  const char* name;
  double aiShot;      // s after the start of the exchange; < 0: stays resting
  double playerShot;  // same
  bool laterLaunchWins;
  bool aiDies;
  bool playerDies;
};

class Duel : public ::testing::TestWithParam<DuelCase> {};

TEST_P(Duel, TheLancerInFlightOrTheLaterLaunchWins) {
  const DuelCase c = GetParam();
  DuelScene duel(
      1, std::string(kDuel) + R"(, "laterLaunchWins": )" + (c.laterLaunchWins ? "true" : "false") + "}");
  PlayerArrowController& player = duel.scene.Lancer({0, 0, kPlaneZ}, -90);
  duel.scene.run.StepSeconds(0.6);  // the computer lancer is switched on
  auto& ai = duel.Entry<PlayerArrowController>("bot");
  auto& trigger = duel.Entry<PvpAiTrigger>("duel");
  ASSERT_TRUE(ai.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(trigger.player.Get(), &player);  // found at its start
  ai.moveDuration = player.moveDuration = 1.5f;

  bool aiShot = false;
  bool playerShot = false;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    const double t = frame * kFrame + 1e-9;
    if (!aiShot && c.aiShot >= 0 && t >= c.aiShot) {
      DuelScene::Shoot(ai);
      aiShot = true;
    }
    if (!playerShot && c.playerShot >= 0 && t >= c.playerShot) {
      DuelScene::Shoot(player);
      playerShot = true;
    }
    duel.scene.run.StepFrames(1);
  }
  EXPECT_EQ(ai.isDead, c.aiDies);
  EXPECT_EQ(player.isDead, c.playerDies);
  EXPECT_EQ(duel.data->EnemyCounter, c.aiDies ? 0 : 1);
  EXPECT_EQ(duel.feedback.CountOf("PlayerDead"), c.playerDies ? 1 : 0);
  EXPECT_EQ(duel.feedback.CountOf("LastEnemyDead"), c.aiDies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Duel,
    ::testing::Values(DuelCase{"PlayerFliesIntoRestingComputer", -1, 0, true, true, false},
                      DuelCase{"ComputerFliesIntoRestingPlayer", 0, -1, true, false, true},
                      DuelCase{"PlayerLaunchedLater", 0, 0.3, true, true, false},
                      DuelCase{"ComputerLaunchedLater", 0.3, 0, true, false, true},
                      DuelCase{"SameLaunchTimeBothDie", 0, 0, true, true, true},
                      DuelCase{"WithoutTheLaterRuleBothDie", 0, 0.3, false, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DuelTrigger, ResolvesOncePerComputerLaunchUnlessMultiKillsAreAllowed) {
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    DuelScene duel(
        1, std::string(kDuel) + R"(, "allowMultiKillsPerLaunch": )" + (multi ? "true" : "false") + "}");
    // Two player-side lancers off the computer's path, touched by hand.
    PlayerArrowController& first = duel.scene.Lancer({0, 5, kPlaneZ}, -90);
    PlayerArrowController& second = duel.scene.Lancer({0, -5, kPlaneZ}, -90);
    duel.scene.run.StepSeconds(0.6);
    auto& ai = duel.Entry<PlayerArrowController>("bot");
    auto& trigger = duel.Entry<PvpAiTrigger>("duel");
    auto touch = [&](PlayerArrowController& lancer) {
      trigger.player = engine::Ref<PlayerArrowController>(lancer);
      trigger.TryResolve(*lancer.GetComponent<physics::Collider>());
    };
    DuelScene::Shoot(ai);
    duel.scene.run.StepFrames(1);
    touch(first);
    EXPECT_TRUE(first.isDead);
    touch(second);
    EXPECT_EQ(second.isDead, multi);
    if (multi) continue;

    // Landing and the next launch each clear the mark; the next launch may kill again.
    duel.scene.run.StepSeconds(1);
    ASSERT_FALSE(ai.isLaunched);
    touch(second);
    EXPECT_FALSE(second.isDead);  // neither in flight
    DuelScene::Shoot(ai);
    duel.scene.run.StepFrames(1);
    touch(second);
    EXPECT_TRUE(second.isDead);
  }
}

}  // namespace
}  // namespace lancer::lancers::testing
