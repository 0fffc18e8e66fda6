// The player's steps and the game's settings in a scenario: what they read into (their faults are in the
// table of tests/sim/scenario_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "sim/scenario.h"

namespace lancer::sim {
namespace {

const Step& OnlyStep(const ScenarioRead& read) {
  static const Step none;
  if (!read.scenario || read.scenario->realSteps.size() != 1) {
    ADD_FAILURE() << (read.issues.empty() ? "no scenario" : read.issues.front().ToString());
    return none;
  }
  return read.scenario->realSteps.front();
}

TEST(GameSteps, ReadIntoTheirFields) {
  const Step down = OnlyStep(ReadScenario(R"({"end": 5, "steps": [{"at": 1, "pointer": "down"}]})", "."));
  EXPECT_EQ(down.kind, Step::Kind::kPointer);
  EXPECT_TRUE(down.pointerDown);
  EXPECT_FALSE(down.pointerPos.has_value());  // the touch area's centre

  const Step up =
      OnlyStep(ReadScenario(R"({"end": 5, "steps": [{"at": 1, "pointer": "up", "pos": [10, 20.5]}]})", "."));
  EXPECT_FALSE(up.pointerDown);
  ASSERT_TRUE(up.pointerPos.has_value());
  EXPECT_EQ((*up.pointerPos)[1], 20.5);

  const Step drag = OnlyStep(
      ReadScenario(R"({"end": 5, "steps": [{"at": 1, "drag": {"by": [-30, 12], "frames": 6}}]})", "."));
  EXPECT_EQ(drag.kind, Step::Kind::kDrag);
  EXPECT_EQ(drag.dragBy[0], -30);
  EXPECT_EQ(drag.dragFrames, 6);

  const Step swing = OnlyStep(
      ReadScenario(R"({"end": 5, "steps": [{"at": 1, "swing": {"angle": -12.5, "hold": 0.4}}]})", "."));
  EXPECT_EQ(swing.kind, Step::Kind::kSwing);
  EXPECT_EQ(swing.swingAngle, -12.5);
  EXPECT_EQ(swing.swingHold, 0.4);
  EXPECT_TRUE(swing.IsGameStep());

  const Step button = OnlyStep(ReadScenario(R"({"end": 5, "steps": [{"at": 1, "button": "restart"}]})", "."));
  EXPECT_EQ(button.kind, Step::Kind::kButton);
  EXPECT_EQ(button.button, "restart");
}

TEST(GameSteps, StartLevelLevelsAndScreenMakeAGameScenario) {
  const ScenarioRead plain = ReadScenario(R"({"end": 5, "steps": [{"at": 1, "pause": true}]})", "base");
  ASSERT_TRUE(plain.scenario.has_value());
  EXPECT_FALSE(plain.scenario->PlaysGame());
  EXPECT_EQ(plain.scenario->screen[1], 1920);

  const ScenarioRead game =
      ReadScenario(R"({"end": 5, "startLevel": 2, "levels": "lv", "screen": [720, 1280]})", "base");
  ASSERT_TRUE(game.scenario.has_value()) << game.issues.front().ToString();
  EXPECT_TRUE(game.scenario->PlaysGame());
  EXPECT_EQ(game.scenario->startLevel, 2);
  EXPECT_EQ(game.scenario->levels, std::filesystem::path("base") / "lv");
  EXPECT_EQ(game.scenario->screen[0], 720);

  EXPECT_TRUE(
      ReadScenario(R"({"end": 5, "steps": [{"at": 1, "button": "next"}]})", ".").scenario->PlaysGame());
}

}  // namespace
}  // namespace lancer::sim
