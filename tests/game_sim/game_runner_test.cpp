// The whole game through scenarios: what the trace says happened and what final.json holds.

#include "game_sim/game_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lancer::game_sim {
namespace {

using sim::TraceEvent;
using Match = std::function<bool(const TraceEvent&)>;

// Scenarios written here play the three levels of tests/game_sim/levels (the first shipped levels of
// old), so that they do not change with the shipped level set; the shipped scenarios play the shipped
// levels.
sim::RunResult RunText(const std::string& text, std::optional<std::uint64_t> seed = {}) {
  // Relative paths in the text are resolved against the working directory. A text that cannot be
  // read is reported as a non-fatal failure, and the run then goes on with an empty scenario so
  // that a result can still be returned.
  sim::ScenarioRead read = sim::ReadScenario(text, ".");
  EXPECT_TRUE(read.scenario.has_value()) << (read.issues.empty() ? "" : read.issues.front().ToString());
  // Fills in the test levels where the scenario names none, so a text with its own "levels" keeps
  // them.
  if (read.scenario && read.scenario->levels.empty())
    read.scenario->levels = std::filesystem::path(LANCER_GAME_SIM_TESTS_DIR) / "levels";
  sim::RunOptions options;
  // The helpers below search `run.events`, so the events have to be kept in memory.
  options.keepEvents = true;
  options.muteConsole = true;
  options.seed = seed;
  return RunGameScenario(read.scenario.value_or(sim::Scenario{}), options);
}

// Under std::filesystem's operator/, an absolute `file` replaces the directory on its left, so a
// caller may pass either a bare name or a full path. Unlike `RunText`, this leaves the scenario's
// levels as they were read.
sim::RunResult RunFile(const std::string& file) {
  const sim::ScenarioRead read = sim::ReadScenarioFile(std::filesystem::path(LANCER_SCENARIOS_DIR) / file);
  EXPECT_TRUE(read.scenario.has_value()) << (read.issues.empty() ? "" : read.issues.front().ToString());
  sim::RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  return RunGameScenario(read.scenario.value_or(sim::Scenario{}), options);
}

// Builds a matcher that asks for the source, the kind and the given fields, and ignores further
// fields of the event. The arguments are captured by value because the matcher outlives the call
// that made it, for example inside a sequence table.
Match Is(const std::string& source, const std::string& kind,
         nlohmann::json fields = nlohmann::json::object()) {
  return [source, kind, fields](const TraceEvent& event) {
    if (event.source != source || event.kind != kind) return false;
    for (const auto& [key, value] : fields.items()) {
      // The key is checked first, because operator[] on a const JSON object requires the key to
      // exist. Values compare with their JSON type: the text "1" does not equal the number 1,
      // while 0 equals 0.0.
      if (!event.fields.contains(key) || event.fields[key] != value) return false;
    }
    return true;
  };
}

// The result points into `run.events`, so the run must outlive it and must not be changed
// meanwhile. Matches keep the order of the trace.
std::vector<const TraceEvent*> All(const sim::RunResult& run, const Match& match) {
  std::vector<const TraceEvent*> found;
  for (const TraceEvent& event : run.events) {
    if (match(event)) found.push_back(&event);
  }
  return found;
}

// Index of the first event at or after `from` matching, or -1.
long Next(const sim::RunResult& run, long from, const Match& match) {
  // A negative `from` counts as 0. The -1 of an earlier failed search therefore starts this one
  // from the beginning of the trace instead of wrapping round to a huge index.
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < run.events.size(); ++i) {
    if (match(run.events[i])) return static_cast<long>(i);
  }
  return -1;
}

// The events of `sequence` appear in this order; returns where each was found.
std::vector<long> InOrder(const sim::RunResult& run,
                          const std::vector<std::pair<const char*, Match>>& sequence) {
  // Takes the earliest match for each entry and goes on behind it; other events may lie in
  // between. After a match at index 5 the next search starts at 6, so one event cannot serve two
  // entries, and listing the same matcher twice demands two events.
  std::vector<long> at;
  long from = 0;
  for (const auto& [what, match] : sequence) {
    const long found = Next(run, from, match);
    EXPECT_GE(found, 0) << what << " missing after event " << from;
    // Stops at the first missing entry, since there is no position to go on from. The result is
    // then shorter than the sequence, so callers must check its size before they index into it.
    if (found < 0) break;
    at.push_back(found);
    from = found + 1;
  }
  return at;
}

// Follows one shot from the first load to the level after it. The stored level is expected before
// the reload, because the reloaded scene is to load the level found in the store.
TEST(GameRunner, TheShippedWinScenarioWinsLevelZeroAndReloadsIntoTheNext) {
  const sim::RunResult run = RunFile("game_win_level_0.json");
  const std::vector<long> at = InOrder(
      run, {{"level 0 loaded", Is("level", "loaded", {{"index", 0}, {"random", false}})},
            {"release", Is("player", "release", {{"reached", true}})},
            {"aim", Is("lancer", "aim", {{"lancer", "player"}, {"launched", true}})},
            {"launch", Is("lancer", "launch", {{"lancer", "player"}})},
            {"kill", Is("kill", "enemy", {{"death", "Normal"}})},
            {"counter 0", Is("level", "counter", {{"value", 0}})},
            {"slow motion", Is("effect", "slow-motion", {{"active", true}})},
            {"won", Is("level", "won", {{"level", 0}})},
            {"next level stored", Is("store", "set-int", {{"key", "CurrentLevelNo"}, {"value", "1"}})},
            {"complete screen", Is("level", "complete-screen")},
            {"reload", Is("scene", "loaded", {{"name", "Final Gameplay"}, {"reload", true}})},
            {"level 1 loaded", Is("level", "loaded", {{"index", 1}, {"stored", 1}})}});
  // Fatal on purpose: the lines below index `at` by place in the sequence, with 2 for the aim, 7
  // for the win and 9 for the complete screen.
  ASSERT_EQ(at.size(), 12u);
  const TraceEvent& aim = run.events[static_cast<std::size_t>(at[2])];
  EXPECT_GE(aim.fields["points"].size(), 2u);
  // The screen comes 0.5 s of game time after the win, which the slow motion stretches in real time.
  const TraceEvent& won = run.events[static_cast<std::size_t>(at[7])];
  const TraceEvent& screen = run.events[static_cast<std::size_t>(at[9])];
  // Both clocks are compared between the same two events. Half a second of game time taking more
  // than 1.0 s of real time means that time ran at under half speed on average.
  EXPECT_NEAR(screen.game - won.game, 0.5, 0.02);
  EXPECT_GT(screen.real - won.real, 1.0);

  // The final state mixes two levels: the won flags still speak of level 0, while the stored
  // level, current level, state and enemy count describe level 1, which is being played when the
  // scenario ends.
  const nlohmann::json& game = run.final["game"];
  EXPECT_EQ(game["levelWon"], true);
  EXPECT_EQ(game["levelsWon"], nlohmann::json::array({0}));
  EXPECT_EQ(game["storedLevel"], 1);
  EXPECT_EQ(game["currentLevel"], 1);
  EXPECT_EQ(game["levelState"], "playing");
  EXPECT_EQ(game["enemiesAlive"], 1);
}

// The restart comes at 7 s, after the first shot has landed, and the second swing waits until 11 s
// so that the reloaded level is ready for it. The stored level must still be 0 after the reload,
// since a miss does not move the player on.
TEST(GameRunner, AMissIsRetriedThroughTheRestartButtonAndThenWon) {
  const sim::RunResult run = RunText(R"({"startLevel": 0, "end": 14, "steps": [
      {"at": 4, "swing": {"angle": 20, "hold": 0.2}},
      {"at": 7, "button": "restart"},
      {"at": 11, "swing": {"angle": 0, "hold": 0.2}}]})");
  const std::vector<long> at =
      InOrder(run, {{"missed shot", Is("lancer", "launch", {{"lancer", "player"}})},
                    {"landed on the wall", Is("lancer", "state", {{"state", "landed"}})},
                    {"crack", Is("crack", "placed")},
                    {"landing shake", Is("effect", "shake", {{"active", true}})},
                    {"restart", Is("scenario", "step", {{"button", "restart"}})},
                    {"reload", Is("scene", "loaded", {{"reload", true}})},
                    {"same level again", Is("level", "loaded", {{"index", 0}, {"stored", 0}})},
                    {"kill", Is("kill", "enemy")},
                    {"won", Is("level", "won", {{"level", 0}})}});
  ASSERT_EQ(at.size(), 9u);
  // Nothing died before the retry, and the aim of the miss turned 20° from straight up.
  EXPECT_EQ(Next(run, 0, Is("kill", "enemy")), at[7]);
  // The first aim in the trace belongs to the missed shot. The swing asked for 20°, and the
  // release may be off by up to a quarter of a degree.
  const long aim = Next(run, 0, Is("lancer", "aim"));
  ASSERT_GE(aim, 0);
  EXPECT_NEAR(run.events[static_cast<std::size_t>(aim)].fields["angle"].get<double>(), 20, 0.25);
  EXPECT_EQ(run.final["game"]["levelsWon"], nlohmann::json::array({0}));
}

TEST(GameRunner, ABankShotFliesASecondLegAndADoubleKillShowsItsSign) {
  // The third level's enemy hides behind a wall; the right-hand wall is a mirror.
  const sim::RunResult bank = RunText(R"({"startLevel": 2, "end": 9, "steps": [
      {"at": 4, "swing": {"angle": -44, "hold": 0.3}}]})");
  // The negative angle turns the lancer to the right, towards the mirror. The launch must name the
  // mirror as what it hits, and leg 2 must begin before the kill, so a direct hit would not pass.
  EXPECT_EQ(InOrder(bank, {{"launch at the mirror", Is("lancer", "launch", {{"hit", "mirror(Clone)"}})},
                           {"second leg", Is("lancer", "leg", {{"leg", 2}})},
                           {"kill", Is("kill", "enemy")},
                           {"won", Is("level", "won", {{"level", 2}})}})
                .size(),
            4u);
  EXPECT_EQ(bank.final["game"]["levelsWon"], nlohmann::json::array({2}));

  // The second level's two enemies stand in a column above the spawn point.
  const sim::RunResult column = RunText(R"({"startLevel": 1, "end": 7, "steps": [
      {"at": 4, "swing": {"angle": 0, "hold": 0.1}}]})");
  // The same matcher stands twice, which takes two separate kill events, both before the sign and
  // the win.
  const std::vector<long> at = InOrder(column, {{"first kill", Is("kill", "enemy")},
                                                {"second kill", Is("kill", "enemy")},
                                                {"sign", Is("kill", "sign", {{"sign", "DoubleKillSign"}})},
                                                {"won", Is("level", "won", {{"level", 1}})}});
  EXPECT_EQ(at.size(), 4u);
  // The straight shot reports no leg at all, in contrast to the bank shot above, where the second
  // leg is what reaches the enemy.
  EXPECT_TRUE(All(column, Is("lancer", "leg")).empty());
}

// Here the scenario steers with raw pointer and drag steps instead of a swing. Touching down must
// start the swinging state, and lifting must lead to the aim and then the launch.
TEST(GameRunner, PointerAndDragStepsSteerTheLancerAsAFingerWould) {
  const sim::RunResult run = RunFile("game_steer_level_1.json");
  const std::vector<long> at = InOrder(run, {{"down", Is("scenario", "step", {{"pointer", "down"}})},
                                             {"swinging", Is("lancer", "state", {{"state", "swinging"}})},
                                             {"up", Is("scenario", "step", {{"pointer", "up"}})},
                                             {"aim", Is("lancer", "aim", {{"launched", true}})},
                                             {"launch", Is("lancer", "launch")}});
  ASSERT_EQ(at.size(), 5u);
  // A drag to the right turns the lancer clockwise, to negative angles.
  EXPECT_LT(run.events[static_cast<std::size_t>(at[3])].fields["angle"].get<double>(), -0.1);
}

TEST(GameRunner, TheStoreTurnsDirectAimOnAndHalfAScreenWidthOfDragTurnsTheLancerFar) {
  // On the floor, pointing up: a drag to the right of 540 pixels, half the screen, over 30 frames.
  auto releasedAt = [](const std::string& store) {
    const sim::RunResult run = RunText(R"({"startLevel": 1, "end": 6, )" + store + R"("steps": [
        {"at": 4, "pointer": "down"},
        {"at": 4.1, "drag": {"by": [540, 0], "frames": 30}},
        {"at": 5, "pointer": "up"}]})");
    const auto aims = All(run, Is("lancer", "aim", {{"launched", true}}));
    EXPECT_EQ(aims.size(), 1u);
    return aims.empty() ? 0.0 : aims[0]->fields["angle"].get<double>();
  };
  // 29 of the 30 frames turn (the first records the start), 67.5 degrees a half width.
  EXPECT_NEAR(releasedAt(R"("store": {"DirectAim": 1}, )"), -67.5 * 29 / 30, 0.5);
  const double original = releasedAt("");
  EXPECT_LT(original, -0.1);
  EXPECT_GT(original, -10);
}

// The time scale drops to 0 just before the swing at 4 s, so the angle of 30 can never be reached
// and the time limit has to end the swing. The limit counts real time, since game time stands
// still.
TEST(GameRunner, ASwingThatCannotTurnReleasesAfterFiveSecondsAndBlocksAnother) {
  // At time scale 0 the lancer does not turn.
  const sim::RunResult run = RunText(R"({"startLevel": 1, "end": 10, "steps": [
      {"at": 3.9, "timeScale": 0},
      {"at": 4, "swing": {"angle": 30}},
      {"at": 5, "swing": {"angle": 10}}]})");
  // Steps are numbered from 0 in the trace: steps[0] sets the time scale, steps[1] is the stuck
  // swing and steps[2] is the one it blocks.
  const auto released = All(run, Is("player", "release", {{"step", "steps[1]"}, {"reached", false}}));
  ASSERT_EQ(released.size(), 1u);
  // The swing starts at 4 s and gives up 5 s later, hence 9.0. Its angle is still about 0, not the
  // 30 it asked for.
  EXPECT_NEAR(released[0]->real, 9.0, 0.1);
  EXPECT_NEAR(released[0]->fields["angle"].get<double>(), 0, 0.25);
  // The second swing is due at 5 s, inside the first one's span from 4 to 9 s. It is skipped with
  // a reason, not queued for later.
  const auto skipped = All(run, Is("scenario", "step-skipped", {{"step", "steps[2]"}}));
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0]->fields["reason"].get<std::string>().find("still being played"), std::string::npos);
}

TEST(GameRunner, ASwingKeepsAFingersEnvelopeAndLiftsWhereTheScreenEnds) {
  // From the floor a turn of 60° drags some 580 px sideways: more than half the reference screen's width,
  // so the press must be planned; on a screen 300 px wide it cannot fit at all.
  const auto release = [](const char* screen) {
    const sim::RunResult run = RunText(std::string(R"({"startLevel": 0, "end": 12, "screen": )") + screen +
                                       R"(, "steps": [{"at": 4, "swing": {"angle": 60, "hold": 0.1}}]})");
    const auto released = All(run, Is("player", "release"));
    EXPECT_EQ(released.size(), 1u);
    return released.empty() ? nlohmann::json() : released[0]->fields;
  };
  const nlohmann::json fits = release("[1080, 1920]");
  EXPECT_EQ(fits["reached"], true) << fits.dump();
  const nlohmann::json& finger = fits["finger"];
  EXPECT_GT(finger["press"][0].get<double>(), 540) << "pressed right of the centre to drag left";
  EXPECT_GT(finger["path"].get<double>(), 580);
  EXPECT_LE(finger["maxSpeed"].get<double>(), 1200);
  EXPECT_GE(finger["box"][0].get<double>(), 24);
  EXPECT_LE(finger["box"][2].get<double>(), 1080 - 24);

  const nlohmann::json narrow = release("[300, 1920]");
  EXPECT_EQ(narrow["reached"], false);
  EXPECT_EQ(narrow["reason"], "the finger reached the screen's edge");
  EXPECT_GE(narrow["finger"]["box"][0].get<double>(), 24);
  EXPECT_LT(narrow["angle"].get<double>(), 55);
}

TEST(GameRunner, UnderDirectAimASwingDragsStraightSidewaysAndWins) {
  // The third test level's bank shot off the right-hand mirror, as in the test of the original steering.
  const sim::RunResult run = RunText(R"({"startLevel": 2, "end": 9, "store": {"DirectAim": 1}, "steps": [
      {"at": 4, "swing": {"angle": -44, "hold": 0.3}}]})");
  const auto released = All(run, Is("player", "release", {{"reached", true}}));
  ASSERT_FALSE(released.empty());
  const nlohmann::json& finger = released.back()->fields["finger"];
  EXPECT_EQ(finger["box"][1], finger["box"][3]) << "a level drag: " << finger.dump();
  // 135° a screen width of 1080: 8 px a degree, the first frame's pixel only recording the angle.
  EXPECT_NEAR(finger["path"].get<double>(), 44 * 8, 3) << finger.dump();
  EXPECT_LE(finger["maxSpeed"].get<double>(), 1200);
  EXPECT_EQ(run.final["game"]["levelsWon"], nlohmann::json::array({2}));
}

TEST(GameRunner, TheSameSeedGivesTheSameTrace) {
  const std::string scenario = R"({"startLevel": 1, "end": 7, "steps": [
      {"at": 4, "swing": {"angle": -8, "hold": 0.1}}]})";
  const sim::RunResult first = RunText(scenario, 7);
  const sim::RunResult second = RunText(scenario, 7);
  // The counts must agree before the loop, which indexes both runs with the same i. Whole trace
  // lines are compared, so a difference in any part written to the line shows up.
  ASSERT_EQ(first.events.size(), second.events.size());
  for (std::size_t i = 0; i < first.events.size(); ++i)
    ASSERT_EQ(first.events[i].ToLine(), second.events[i].ToLine()) << "line " << i;
  // Two runs in which nothing was played would also be equal, so a launch must have taken place.
  EXPECT_FALSE(All(first, Is("lancer", "launch")).empty());
}

// The settings panel is opened before the sound button in it is pressed. The last two steps are
// meant to fail, each for a different reason: one button is absent, and the other name belongs to
// an object that is not a button.
TEST(GameRunner, ButtonsArePressedByTheirName) {
  const sim::RunResult run = RunText(R"({"startLevel": 1, "end": 6, "steps": [
      {"at": 4, "button": "settings"},
      {"at": 4.5, "button": "sound"},
      {"at": 5, "button": "next"},
      {"at": 5.2, "button": "LevelText"}]})");
  EXPECT_EQ(All(run, Is("panel", "show", {{"name", "Game Canvas/SettingPanel"}})).size(), 1u);
  EXPECT_EQ(All(run, Is("store", "set-float", {{"key", "Sound"}, {"value", "-80"}})).size(), 1u);
  // The scene has no next button (the level flow moves on by itself), and a label is no button.
  const auto skipped = All(run, Is("scenario", "step-skipped"));
  // `All` keeps trace order, so entry 0 belongs to the "next" step at 5 s and entry 1 to
  // "LevelText" at 5.2 s.
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_NE(skipped[0]->fields["reason"].get<std::string>().find("NextBtn"), std::string::npos);
  EXPECT_NE(skipped[1]->fields["reason"].get<std::string>().find("not a button"), std::string::npos);
}

// The store starts with 0 while the start level is 2. Finding 2 as both the stored and the loaded
// index shows which of them counts. The runs end at 3 s because loading is all they need.
TEST(GameRunner, TheStartLevelIsStoredBeforeTheBoot) {
  // It replaces the store's own value; past the last level the game draws one at random.
  const sim::RunResult second = RunText(R"({"startLevel": 2, "store": {"CurrentLevelNo": 0}, "end": 3})");
  EXPECT_EQ(
      All(second, Is("level", "loaded", {{"index", 2}, {"stored", 2}, {"file", "Level_2.json"}})).size(), 1u);
  EXPECT_EQ(second.final["game"]["currentLevel"], 2);

  const sim::RunResult beyond = RunText(R"({"startLevel": 40, "end": 3})");
  const auto loaded = All(beyond, Is("level", "loaded", {{"stored", 40}, {"random", true}}));
  ASSERT_EQ(loaded.size(), 1u);
  const int index = loaded[0]->fields["index"];
  // The test set holds the levels 0, 1 and 2. The stored number stays 40 while the drawn index
  // must be 1 or 2, so level 0 is not accepted as a random pick.
  EXPECT_TRUE(index == 1 || index == 2) << index;
}

// Calls `sim::RunScenario` directly instead of the game's runner. The swing is still read without
// a fault, but it is skipped when played, and the final state has no "game" part.
TEST(GameRunner, TheFrameworkOnlyRunnerSkipsThePlayersSteps) {
  const sim::ScenarioRead read =
      sim::ReadScenario(R"({"end": 2, "steps": [{"at": 1, "swing": {"angle": 0}}]})", ".");
  ASSERT_TRUE(read.scenario.has_value());
  sim::RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  const sim::RunResult run = sim::RunScenario(*read.scenario, options);
  EXPECT_EQ(All(run, Is("scenario", "step-skipped", {{"step", "steps[0]"}})).size(), 1u);
  EXPECT_FALSE(run.final.contains("game"));
}

}  // namespace
}  // namespace lancer::game_sim

namespace lancer::game_sim {
namespace {

// A table drives both outcomes through the same checks. The sequences stay separate because the
// two duels share no order of events: in one the player launches while the rival is yet to swing,
// in the other the rival launches first.
TEST(GameRunner, ADuelIsWonByFlyingIntoTheSwingingRivalAndLostByWaitingForItsShot) {
  struct Case {
    const char* file;
    std::vector<std::pair<const char*, Match>> sequence;
    bool won;
  };
  const Case cases[] = {
      {"game_duel_win.json",
       {{"player launched", Is("lancer", "state", {{"lancer", "player"}, {"state", "launched"}})},
        {"rival swinging", Is("lancer", "state", {{"lancer", "computer 1"}, {"state", "swinging"}})},
        {"rival dead", Is("lancer", "state", {{"lancer", "computer 1"}, {"state", "dead"}})},
        {"counter 0", Is("level", "counter", {{"value", 0}})},
        {"won", Is("level", "won", {{"level", 0}})},
        {"complete screen", Is("level", "complete-screen")}},
       true},
      {"game_duel_lose.json",
       {{"rival launched", Is("lancer", "state", {{"lancer", "computer 1"}, {"state", "launched"}})},
        {"player dead", Is("lancer", "state", {{"lancer", "player"}, {"state", "dead"}})},
        {"lost", Is("level", "lost", {{"level", 0}})},
        {"fail screen", Is("level", "fail-screen", {{"level", 0}})}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const sim::RunResult run = RunFile(c.file);
    // `InOrder` stops at the first miss, so equal sizes mean that the whole sequence was found.
    // The trace scope names the scenario file in any failure.
    EXPECT_EQ(InOrder(run, c.sequence).size(), c.sequence.size());
    EXPECT_EQ(run.final["game"]["levelWon"], c.won);
    // Counting the losses also rules out a loss in the won duel, which the sequence alone would
    // not notice.
    EXPECT_EQ(All(run, Is("level", "lost")).size(), c.won ? 0u : 1u);
  }
}

}  // namespace
}  // namespace lancer::game_sim

namespace lancer::game_sim {
namespace {

// The shipped solutions of two levels, played as a player would (a swing through pointer, axes and
// release), show the lancer's whole path: the aim off a mirror, the flight's second leg through a power
// block, two kills in one flight with their sign, and a skewered body carried along.
const std::string kSolutions = std::string(LANCER_SCENARIOS_DIR) + "/../levels/solutions/";

TEST(GameRunner, AShotOffTheMirrorThroughFireSkewersTwoEnemiesAndShowsTheDoubleKill) {
  const sim::RunResult run = RunFile(kSolutions + "Level_26.json");
  const std::vector<long> at =
      InOrder(run, {{"aim", Is("lancer", "aim", {{"lancer", "player"}, {"launched", true}})},
                    {"launch off the mirror", Is("lancer", "launch", {{"hit", "mirror(Clone)"}})},
                    {"fire picked", Is("power", "picked", {{"power", "fire"}})},
                    {"second leg", Is("lancer", "leg", {{"leg", 2}})},
                    {"first kill by fire", Is("kill", "enemy", {{"death", "Fire"}})},
                    {"second kill plain", Is("kill", "enemy", {{"death", "Normal"}})},
                    {"double-kill sign", Is("kill", "sign", {{"sign", "DoubleKillSign"}})},
                    {"won", Is("level", "won", {{"level", 26}})}});
  // Both the search order and the count matter: fire is picked up after the launch and before the
  // second leg, and the two deaths must be Fire first and Normal second.
  ASSERT_EQ(at.size(), 8u);
  // The traced aim bends at the mirror: spawn, bounce, end.
  EXPECT_GE(run.events[static_cast<std::size_t>(at[0])].fields["points"].size(), 3u);
  // With a single launch in the trace, both kills must come from the same flight.
  EXPECT_EQ(All(run, Is("lancer", "launch")).size(), 1u) << "one shot";
}

TEST(GameRunner, ASkeweredEnemyIsCarriedOnTheSpearAndStaysOnItAfterTheLanding) {
  const sim::RunResult run = RunFile(kSolutions + "Level_0.json");
  const long landed = Next(run, Next(run, 0, Is("lancer", "state", {{"state", "launched"}})),
                           Is("lancer", "state", {{"lancer", "player"}, {"state", "landed"}}));
  ASSERT_GE(landed, 0);
  int inFlight = 0;
  int after = 0;
  float firstX = 0;
  float lastX = 0;
  for (std::size_t i = 0; i < run.events.size(); ++i) {
    const TraceEvent& event = run.events[i];
    if (event.source != "enemy" || event.kind != "carried") continue;
    const float x = event.fields["at"][0].get<float>();
    // The joint pulls the part in over the first frames after the catch, then holds it.
    EXPECT_LT(event.fields["distance"].get<double>(), inFlight == 0 ? 0.5 : 0.3)
        << "the held part keeps to the stick point";
    if (static_cast<long>(i) < landed) {
      if (inFlight++ == 0) firstX = x;
      lastX = x;
    } else {
      ++after;
    }
  }
  EXPECT_GE(inFlight, 3);
  EXPECT_GT(lastX - firstX, 2.0f) << "carried along the flight";
  EXPECT_GE(after, 6) << "still on the spear seconds after the landing";
}

}  // namespace
}  // namespace lancer::game_sim

namespace lancer::game_sim {
namespace {

// A level's events call the ambient objects' operations at their moments, and a scenario fires one by
// its id.
TEST(GameRunner, LevelEventsCallTheirOperationsAtTheirMomentsAndScenariosFireThemById) {
  // These levels have events of their own. As the scenario names the folder, `RunText` does not
  // put in its usual one.
  const std::string levels = std::string(LANCER_GAME_SIM_TESTS_DIR) + "/levels_events";
  // The raw string is closed and reopened round `levels` to splice the path into the JSON. The
  // unknown id at 2.6 s must not stop the two swings after it.
  const sim::RunResult run = RunText(R"({"levels": ")" + levels + R"(", "startLevel": 0, "end": 9, "steps": [
      {"at": 2.5, "event": "slowDown"},
      {"at": 2.6, "event": "nosuch"},
      {"at": 3, "swing": {"angle": 0, "hold": 0.1}},
      {"at": 5, "swing": {"angle": 141, "hold": 0.1}}]})");
  // The first swing lands on the ceiling and fires the landing's event, and the second, fired from
  // there, makes the kill. The death's event is looked for behind the kill that causes it.
  const std::vector<long> at = InOrder(
      run,
      {{"fired by the scenario", Is("event", "fired", {{"event", "slowDown"}, {"times", 1}})},
       {"landing on the ceiling", Is("event", "fired", {{"event", "onLanding"}, {"call", "PlaySpring"}})},
       {"the kill", Is("kill", "enemy")},
       {"the death's event", Is("event", "fired", {{"event", "onDeath"}, {"call", "changeSpeed"}})}});
  EXPECT_EQ(at.size(), 4u);
  // The sequence shows that the death's event fires, and this count shows that it fires once for
  // the one kill.
  EXPECT_EQ(All(run, Is("event", "fired", {{"event", "onDeath"}})).size(), 1u);
  const auto refused = All(run, Is("scenario", "step-skipped"));
  bool named = false;
  // The whole field object is searched as text, so the test does not depend on which field carries
  // the id. Other skipped steps would not disturb it.
  for (const TraceEvent* event : refused) named |= event->fields.dump().find("nosuch") != std::string::npos;
  EXPECT_TRUE(named) << "an unknown event id is reported";
}

}  // namespace
}  // namespace lancer::game_sim
