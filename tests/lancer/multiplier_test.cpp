// Multiplier gates, through levels built from the game's kinds: the fan of copies of the player's
// template, each launched along its own heading, and the copies swinging with the player's finger.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "duel_scene.h"
#include "platform/input/input_system.h"

namespace lancer::lancers::testing {
namespace {

// The player's lancer rests at x = 0..2 pointing +x and flies through a gate at x = 6 to a tall wall.
std::string GateLevel(int factor, float spacing = 10) {
  return R"({"kind": "wall", "x": 20.5, "y": 0, "size": [1, 60]},
{"kind": "multiplier", "id": "gate", "x": 6, "y": 0, "size": [0.5, 3], "multiplayerFactor": )" +
         std::to_string(factor) + R"(, "multiPlayerDistance": )" + std::to_string(spacing) + "}";
}

float PivotAngle(const PlayerArrowController& lancer) {
  return engine::EulerAngles(lancer.pivotforPlayer->Rotation()).z;
}

// Degrees from +x of the path a lancer flew, from where its flight started to where its pivot is now.
float FlownAngle(const PlayerArrowController& lancer) {
  const glm::vec3 from = lancer.aimLine->Positions().front();
  const glm::vec3 to = lancer.pivotforPlayer->Position();
  return glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
}

struct GateCase {
  int factor;
  std::vector<float> offsets;  // degrees from the passing lancer's heading, in creation order
};

class Gate : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gate, MakesFactorMinusOneCopiesFannedOutThatFlyTheirOwnWayAndIsSpent) {
  const GateCase c = GetParam();
  DuelScene duel(1, GateLevel(c.factor));
  PlayerArrowController& player = duel.scene.Lancer({0, 0, kPlaneZ}, -90);
  duel.scene.run.StepFrames(2);
  auto& gate = duel.Entry<Multiplier>("gate");
  DuelScene::Shoot(player);
  duel.scene.run.StepSeconds(1);

  EXPECT_FALSE(gate.GetGameObject().ActiveSelf());
  std::vector<PlayerArrowController*> copies;
  for (PlayerArrowController* lancer : duel.PlayerSide()) {
    if (lancer != &player) copies.push_back(lancer);
  }
  ASSERT_EQ(copies.size(), c.offsets.size());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    const PlayerArrowController& copy = *copies[i];
    EXPECT_TRUE(copy.isCloneObj);
    const float offset = engine::WrapDegrees(copy.rotationHelper - player.rotationHelper + 180) - 180;
    EXPECT_NEAR(offset, c.offsets[i], 1e-3f);
    // Landed on the far wall along its own heading, which for the player's +x is offset from +x.
    EXPECT_FALSE(copy.isTweening);
    EXPECT_NEAR(copy.pivotforPlayer->Position().x, 20, 0.05f);
    EXPECT_NEAR(FlownAngle(copy), c.offsets[i], 0.5f);
  }
  EXPECT_NEAR(player.pivotforPlayer->Position().y, 0, 1e-3f);  // the passing lancer flies on
}

INSTANTIATE_TEST_SUITE_P(Factors, Gate,
                         ::testing::Values(GateCase{1, {}}, GateCase{2, {10}}, GateCase{4, {10, -10, 20}}),
                         [](const auto& param) { return "Factor" + std::to_string(param.param.factor); });

TEST(Gate, ACopyWithNoWallAheadIsMadeButStays) {
  DuelScene duel(1, GateLevel(2, 90));  // the copy points straight up, into open space
  PlayerArrowController& player = duel.scene.Lancer({0, 0, kPlaneZ}, -90);
  duel.scene.run.StepFrames(2);
  DuelScene::Shoot(player);
  duel.scene.run.StepSeconds(1);
  std::vector<PlayerArrowController*> side = duel.PlayerSide();
  ASSERT_EQ(side.size(), 2u);
  PlayerArrowController& copy = *(side[0] == &player ? side[1] : side[0]);
  EXPECT_FALSE(copy.aimHit.collider);
  EXPECT_FALSE(copy.isLaunched);
  EXPECT_FALSE(copy.isTweening);
  EXPECT_LT(copy.GetTransform().Position().x, 6);  // where the player's lancer met the gate
}

TEST(Gate, CopiesSwingWithTheSameFingerAsThePlayer) {
  DuelScene duel(1, GateLevel(2));
  PlayerArrowController& player = duel.scene.Lancer({0, 0, kPlaneZ}, -90);
  duel.scene.run.StepFrames(2);
  DuelScene::Shoot(player);
  duel.scene.run.StepSeconds(1);
  std::vector<PlayerArrowController*> side = duel.PlayerSide();
  ASSERT_EQ(side.size(), 2u);
  PlayerArrowController& copy = *(side[0] == &player ? side[1] : side[0]);
  const float playerStart = PivotAngle(player);
  const float copyStart = PivotAngle(copy);

  auto& input = input::InputSystem::Of(duel.scene.run.World());
  input.SetScreenSize({1080, 1920});
  input.QueueDown({540, 900});
  duel.scene.game->OnFingerStatus = true;
  // Dragging down: across both lancers, which point roughly +x.
  for (int i = 0; i < 30; ++i) {
    input.QueueMove({540, 900.0f + 20 * (i + 1)});
    duel.scene.run.StepFrames(1);
  }
  EXPECT_TRUE(copy.isAiming);
  EXPECT_TRUE(copy.aimLine->Enabled());
  const float playerTurn = engine::WrapDegrees(PivotAngle(player) - playerStart + 180) - 180;
  const float copyTurn = engine::WrapDegrees(PivotAngle(copy) - copyStart + 180) - 180;
  EXPECT_GT(std::abs(playerTurn), 1);
  EXPECT_NEAR(copyTurn, playerTurn, 0.25f * std::abs(playerTurn));
}

TEST(Gate, ALancerStuckByItsTopHandsTheTopFaceToItsCopies) {
  DuelScene duel(1, GateLevel(2));
  // Pointing -x with the top stuck: the free end, and the flight, go +x.
  PlayerArrowController& player = duel.scene.Lancer({0, 0, kPlaneZ}, 90);
  player.faceDetector->currentStuckFace = ArrowFace::TopIsStuck;
  duel.scene.run.StepFrames(2);
  DuelScene::Shoot(player);
  duel.scene.run.StepSeconds(0.3);
  std::vector<PlayerArrowController*> side = duel.PlayerSide();
  ASSERT_EQ(side.size(), 2u);
  PlayerArrowController& copy = *(side[0] == &player ? side[1] : side[0]);
  EXPECT_EQ(player.arrowPos, 1);
  EXPECT_EQ(copy.pivotPoint.Get(), copy.faceDetector->topFace.Get());
}

}  // namespace
}  // namespace lancer::lancers::testing
