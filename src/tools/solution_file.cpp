/*
 * Turns winning swings into scenario files and plays such files back to judge them. Timing plays
 * the swings in a game started from the splash and notes when each one can begin; the result is
 * then written as JSON. Replaying runs that text through the scenario runner, then reads the
 * recorded events for release angles and finger limits and the final state for the win. Beside
 * this, per-shot search figures are summarised, saved as a report and read back with strict
 * checks.
 */
#include "tools/solution_file.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game_sim/game_runner.h"
#include "game_sim/scripted_player.h"
#include "sim/runner.h"
#include "sim/scenario.h"
#include "sim/trace.h"
#include "tools/level_solver.h"

namespace lancer::tools {
namespace {

// After the last swing, the run goes on this long before it stops: the win comes well within it.
constexpr double kEndAfterLastSwing = 12;

}  // namespace

// The name counts levels from 1 while startLevel and the file name keep the index: level 4 is
// titled "Level 5 solution" but stored as Level_4.json.
nlohmann::json SolutionJson(const SolutionScenario& scenario) {
  nlohmann::json steps = nlohmann::json::array();
  for (const TimedSwing& timed : scenario.swings) {
    // Rounded to what a designer reads; the sweep's angles are 0.5 degrees apart anyway.
    const double angle = std::round(timed.swing.angle * 1000) / 1000;
    steps.push_back({{"at", timed.at}, {"swing", {{"angle", angle}, {"hold", timed.swing.hold}}}});
  }
  return {{"name", "Level " + std::to_string(scenario.startLevel + 1) + " solution"},
          {"description", "Written by lancer levels solve: the swings that win the level."},
          {"startLevel", scenario.startLevel},
          {"steps", steps},
          {"end", scenario.end}};
}

std::filesystem::path SolutionPath(const std::filesystem::path& solutions, int level) {
  return solutions / ("Level_" + std::to_string(level) + ".json");
}

// The smallest progressing/swept ratio decides: shots of 3/10 and 1/20 give 0.05. A shot with
// nothing swept counts as 0, and so does a report without shots.
double SolveReport::HardestShare() const {
  double hardest = shots.empty() ? 0.0 : 1.0;
  for (const Shot& shot : shots)
    hardest = std::min(hardest, shot.swept > 0 ? double(shot.progressing) / shot.swept : 0.0);
  return hardest;
}

double SolveReport::Hardness() const {
  double sum = 0;
  for (const Shot& shot : shots) sum += ShotHardness(shot.window, shot.steer);
  return sum;
}

// The search for the minimum starts at a full turn, so the result never exceeds 360; an empty
// report gives 0 instead.
double SolveReport::NarrowestWindow() const {
  double narrowest = shots.empty() ? 0.0 : 360.0;
  for (const Shot& shot : shots) narrowest = std::min(narrowest, shot.window);
  return narrowest;
}

double SolveReport::LongestSteer() const {
  double longest = 0;
  for (const Shot& shot : shots) longest = std::max(longest, shot.steer);
  return longest;
}

nlohmann::json ReportJson(const SolveReport& report) {
  nlohmann::json shots = nlohmann::json::array();
  const auto rounded = [](double v) { return std::round(v * 1000) / 1000; };
  for (const SolveReport::Shot& shot : report.shots)
    shots.push_back({{"angle", rounded(shot.angle)},
                     {"progressing", shot.progressing},
                     {"swept", shot.swept},
                     {"start", rounded(shot.start)},
                     {"window", rounded(shot.window)},
                     {"steer", rounded(shot.steer)}});
  nlohmann::json json{{"level", report.level}, {"shots", shots}};
  if (report.family) json["family"] = *report.family;
  return json;
}

std::optional<SolveReport> ReadReport(const nlohmann::json& json) {
  if (!json.is_object() || !json.contains("level") || !json["level"].is_number_integer() ||
      !json.contains("shots") || !json["shots"].is_array())
    return std::nullopt;
  SolveReport report;
  report.level = json["level"].get<int>();
  if (json.contains("family")) {
    if (!json["family"].is_string()) return std::nullopt;
    report.family = json["family"].get<std::string>();
  }
  for (const nlohmann::json& shot : json["shots"]) {
    // A missing key becomes null here and fails the number test, so absent and wrongly typed
    // values are refused alike. The object test must come first, because value() throws on other
    // types.
    if (!shot.is_object() || !shot.value("angle", nlohmann::json()).is_number() ||
        !shot.value("progressing", nlohmann::json()).is_number_integer() ||
        !shot.value("swept", nlohmann::json()).is_number_integer())
      return std::nullopt;
    SolveReport::Shot read{shot["angle"].get<double>(), shot["progressing"].get<int>(),
                           shot["swept"].get<int>()};
    // Reports written before windows and steering were measured read as unmeasured.
    for (auto [key, field] :
         {std::pair{"start", &read.start}, {"window", &read.window}, {"steer", &read.steer}}) {
      if (!shot.contains(key)) continue;
      if (!shot[key].is_number()) return std::nullopt;
      *field = shot[key].get<double>();
    }
    // Keeping 0 <= progressing <= swept holds HardestShare within 0 to 1: 5 of 3 is refused, while
    // 0 of 0 passes and counts as a share of 0. The angles may be negative.
    if (read.progressing < 0 || read.swept < read.progressing || read.window < 0 || read.steer < 0)
      return std::nullopt;
    report.shots.push_back(read);
  }
  return report;
}

std::filesystem::path ReportPath(const std::filesystem::path& solutions, int level) {
  return solutions / "reports" / ("Level_" + std::to_string(level) + ".json");
}

// Returns the first breach found, or an empty string when the release stays within the limits.
// Missing finger data counts as a breach, so an unrecorded path cannot pass as reachable.
std::string EnvelopeBreach(const nlohmann::json& release, std::array<double, 2> screen) {
  if (release.value("reason", "") == "the finger reached the screen's edge") return release["reason"];
  const nlohmann::json finger = release.value("finger", nlohmann::json());
  if (!finger.is_object()) return "no finger recorded";
  constexpr double kFastest = game_sim::kFingerPixelsPerFrame / sim::kFrameSeconds;
  // The trace rounds to a tenth.
  if (finger.value("maxSpeed", 0.0) > kFastest + 0.1)
    return "the finger moved at " + finger["maxSpeed"].dump() + " px/s, over " +
           std::to_string(int(kFastest));
  const nlohmann::json box = finger.value("box", nlohmann::json());
  if (!box.is_array() || box.size() != 4) return "no finger path recorded";
  // The box holds the lowest x and y, then the highest. Touching the border is allowed: on a 1080
  // by 1920 screen a highest x of 1080 passes and 1080.5 does not.
  if (box[0].get<double>() < 0 || box[1].get<double>() < 0 || box[2].get<double>() > screen[0] ||
      box[3].get<double>() > screen[1])
    return "the finger left the screen (its path spans " + box.dump() + ")";
  return "";
}

ReplayResult ReplaySolution(const std::string& text, const std::filesystem::path& levelsFolder) {
  ReplayResult result;
  sim::ScenarioRead read = sim::ReadScenario(text, {});
  if (!read.scenario) {
    for (const sim::ScenarioIssue& issue : read.issues)
      result.problem += (result.problem.empty() ? "" : "; ") + issue.ToString();
    return result;
  }
  sim::Scenario& scenario = *read.scenario;
  if (!scenario.startLevel) {
    result.problem = "the scenario has no \"startLevel\"";
    return result;
  }
  // An empty folder leaves whatever levels setting the scenario text gave.
  if (!levelsFolder.empty()) scenario.levels = levelsFolder;
  sim::RunOptions options;
  options.muteConsole = true;
  options.keepEvents = true;
  const sim::RunResult run = game_sim::RunGameScenario(scenario, options);
  if (!run.ran) {
    result.problem = run.outputError.empty() ? "the scenario did not run" : run.outputError;
    return result;
  }
  for (const sim::TraceEvent& event : run.events) {
    if (event.source != "player" || event.kind != "release") continue;
    // The angle is stored before the breach test, so the list's size numbers shots from 1. Only
    // the first breach is kept, but later angles are still gathered.
    if (event.fields.contains("angle")) result.angles.push_back(event.fields["angle"].get<double>());
    if (!result.envelope.empty()) continue;
    const std::string breach = EnvelopeBreach(event.fields, scenario.screen);
    if (!breach.empty()) result.envelope = "shot " + std::to_string(result.angles.size()) + ": " + breach;
  }
  // The conditional yields a temporary copy, which the reference keeps alive to the end of the
  // function.
  const nlohmann::json& game = run.final.contains("game") ? run.final["game"] : nlohmann::json::object();
  if (game.contains("levelsWon") && game["levelsWon"].is_array()) {
    // Only a win of the level the scenario started on counts; other levels in the list do not.
    for (const nlohmann::json& level : game["levelsWon"])
      result.won = result.won || level == *scenario.startLevel;
  }
  return result;
}

std::optional<SolutionScenario> TimeSolution(int level, const std::vector<Swing>& shots,
                                             const std::filesystem::path& levelsFolder, double slack,
                                             double grid) {
  SolutionScenario scenario;
  scenario.startLevel = level;
  ShotPlayer player(levelsFolder, level, ShotPlayer::Start::kFromSplash);
  if (!player.WaitForTouch()) return std::nullopt;
  // Start times are rounded up to the grid after adding the slack. At frame 130, with 0.3 s slack
  // and a 0.25 s grid, 2.167 + 0.3 = 2.467 becomes 2.5 s. The grid must be above zero.
  const auto onGrid = [&](long frames) { return std::ceil((frames * kFrameSeconds + slack) / grid) * grid; };
  for (const Swing& swing : shots) {
    const double at = onGrid(player.Frames());
    // Waits out the frames up to the chosen time: 2.5 s is frame 150, so 20 more from frame 130.
    // The small subtraction stops a quotient a hair above 150 from rounding up to 151.
    player.Wait(static_cast<int>(std::ceil(at / kFrameSeconds - 1e-6)) - static_cast<int>(player.Frames()));
    const ShotResult shot = player.Play(swing);
    // A swing that does not launch voids the whole timing, since the later shots were meant for
    // the state it would have left.
    if (!shot.launched) return std::nullopt;
    scenario.swings.push_back({at, swing});
  }
  scenario.end = (scenario.swings.empty() ? 0 : scenario.swings.back().at) + kEndAfterLastSwing;
  return scenario;
}

}  // namespace lancer::tools
