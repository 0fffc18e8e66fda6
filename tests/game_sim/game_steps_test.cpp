// The player's steps and the game's settings in a scenario: what they read into, and how a fault in
// them is refused.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/scenario.h"

namespace lancer::sim {
namespace {

// The result refers into `read`. Callers that pass a temporary must copy the step within the same
// statement, as the tests do with `const Step`, because the reference dangles afterwards.
const Step& OnlyStep(const ScenarioRead& read) {
  // Static, so that the failure path also has something lasting to refer to. The failure is
  // recorded without ending the test, and the checks that follow then see a default step.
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
  // 20.5 and -12.5 have exact binary forms, so plain equality is enough for them.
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
  // 0.4 has no exact binary form, but the parsed text and the literal round to the same double.
  EXPECT_EQ(swing.swingHold, 0.4);
  EXPECT_TRUE(swing.IsGameStep());

  const Step button = OnlyStep(ReadScenario(R"({"end": 5, "steps": [{"at": 1, "button": "restart"}]})", "."));
  EXPECT_EQ(button.kind, Step::Kind::kButton);
  EXPECT_EQ(button.button, "restart");
}

// Three scenarios mark the border: a pause alone does not play the game, a start level with its
// settings does, and a single button step is enough without any of those settings.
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
  // A relative levels folder is resolved against the base given to `ReadScenario`, here "base", so
  // "lv" becomes "base/lv".
  EXPECT_EQ(game.scenario->levels, std::filesystem::path("base") / "lv");
  EXPECT_EQ(game.scenario->screen[0], 720);

  EXPECT_TRUE(
      ReadScenario(R"({"end": 5, "steps": [{"at": 1, "button": "next"}]})", ".").scenario->PlaysGame());
}

// One row holds a faulty text and what its first issue must say. `message` is a fragment, so the
// wording round it may change without touching the table, while `path` must match in full.
struct BrokenCase {
  const char* name;
  const char* text;
  const char* path;     // of the first issue
  const char* message;  // part of its message
  std::size_t line;     // 0: not checked
};

// GoogleTest finds this function through the namespace of `BrokenCase`, so it has to stay beside
// the type. Without it, a failing case would be shown as raw bytes instead of its name.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenGameStep : public ::testing::TestWithParam<BrokenCase> {};

// One fault is enough to refuse the whole scenario. Just the first issue is judged, so a row's
// text should hold a single fault or have the expected one reported first.
TEST_P(BrokenGameStep, IsRefusedWithThePathOfTheFault) {
  const BrokenCase& c = GetParam();
  const ScenarioRead read = ReadScenario(c.text, ".");
  ASSERT_FALSE(read.scenario.has_value());
  ASSERT_FALSE(read.issues.empty());
  const ScenarioIssue& issue = read.issues.front();
  EXPECT_EQ(issue.path, c.path) << issue.ToString();
  EXPECT_NE(issue.message.find(c.message), std::string::npos) << issue.ToString();
  // Lines count from 1, which leaves 0 free to mean that the row does not check the position.
  if (c.line) {
    ASSERT_TRUE(issue.position.has_value()) << issue.ToString();
    EXPECT_EQ(issue.position->line, c.line) << issue.ToString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGameStep,
    ::testing::Values(
        BrokenCase{"PointerNeitherDownNorUp",
                   "{\"end\": 5, \"steps\": [\n{\"at\": 1, \"pointer\": \"press\"}]}", "steps[0].pointer",
                   "\"down\" or \"up\"", 2},
        BrokenCase{"PositionNotAPair",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"pointer\": \"down\", \"pos\": [1]}]}",
                   "steps[0].pos", "two numbers", 0},
        BrokenCase{"PositionOutsideAPointer",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"button\": \"next\", \"pos\": [1, 2]}]}",
                   "steps[0].pos", "only a pointer", 0},
        BrokenCase{"DragWithoutMotion", "{\"end\": 5, \"steps\": [{\"at\": 1, \"drag\": {\"frames\": 3}}]}",
                   "steps[0].drag.by", "missing", 0},
        BrokenCase{"DragOverNoFrames",
                   "{\"end\": 5, \"steps\": [{\"at\": 1,\n \"drag\": {\"by\": [1, 2],\n \"frames\": 0}}]}",
                   "steps[0].drag.frames", "at least 1", 3},
        BrokenCase{"DragUnknownKey",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"drag\": {\"by\": [1, 2], \"frame\": 2}}]}",
                   "steps[0].drag.frame", "did you mean \"frames\"", 0},
        BrokenCase{"SwingWithoutAngle", "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"hold\": 1}}]}",
                   "steps[0].swing.angle", "missing", 0},
        BrokenCase{"SwingNegativeHold",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": 0, \"hold\": -1}}]}",
                   "steps[0].swing.hold", "negative", 0},
        BrokenCase{"SwingAngleAsText",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": \"up\"}}]}",
                   "steps[0].swing.angle", "expected a number", 0},
        BrokenCase{"ButtonWithoutName", "{\"end\": 5, \"steps\": [{\"at\": 1, \"button\": \"\"}]}",
                   "steps[0].button", "must name", 0},
        BrokenCase{"SwingAndPointer",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": 0}, \"pointer\": \"up\"}]}",
                   "steps[0]", "one action", 0},
        BrokenCase{"NegativeStartLevel", "{\"end\": 5,\n \"startLevel\": -1}", "startLevel", "negative", 2},
        BrokenCase{"ScreenNotPositive", "{\"end\": 5, \"screen\": [1080, 0]}", "screen", "more than 0", 0}));

}  // namespace
}  // namespace lancer::sim
