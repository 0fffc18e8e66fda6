#include "tools/solution_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace lancer::tools {
namespace {

// After the last swing, the run goes on this long before it stops: the win comes well within it.
constexpr double kEndAfterLastSwing = 12;

}  // namespace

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

std::optional<SolutionScenario> ReadSolution(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = file.string() + ": not a JSON object";
    return std::nullopt;
  }
  SolutionScenario scenario;
  if (!json.contains("startLevel") || !json["startLevel"].is_number_integer()) {
    error = file.string() + ": no integer \"startLevel\"";
    return std::nullopt;
  }
  scenario.startLevel = json["startLevel"].get<int>();
  scenario.end = json.value("end", 0.0);
  if (!json.contains("steps") || !json["steps"].is_array()) {
    error = file.string() + ": no \"steps\" array";
    return std::nullopt;
  }
  double last = -1;
  for (std::size_t i = 0; i < json["steps"].size(); ++i) {
    const nlohmann::json& step = json["steps"][i];
    const std::string where = file.string() + ": steps[" + std::to_string(i) + "]";
    if (!step.is_object() || !step.contains("at") || !step["at"].is_number() || !step.contains("swing") ||
        !step["swing"].is_object() || !step["swing"].contains("angle") ||
        !step["swing"]["angle"].is_number()) {
      error = where + ": not a swing step with \"at\" and a swing \"angle\"";
      return std::nullopt;
    }
    TimedSwing timed;
    timed.at = step["at"].get<double>();
    timed.swing.angle = step["swing"]["angle"].get<double>();
    timed.swing.hold = step["swing"].value("hold", 0.0);
    if (timed.at < last) {
      error = where + ": steps out of time order";
      return std::nullopt;
    }
    last = timed.at;
    scenario.swings.push_back(timed);
  }
  return scenario;
}

std::filesystem::path SolutionPath(const std::filesystem::path& solutions, int level) {
  return solutions / ("Level_" + std::to_string(level) + ".json");
}

ReplayResult ReplaySolution(const SolutionScenario& scenario, const std::filesystem::path& levelsFolder) {
  ReplayResult result;
  ShotPlayer player(levelsFolder, scenario.startLevel, ShotPlayer::Start::kFromSplash);
  const auto frameOf = [](double seconds) {
    return static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-6));
  };
  if (!player.Ready()) {
    result.problem = "the level did not load";
    return result;
  }
  for (std::size_t i = 0; i < scenario.swings.size() && !player.Won(); ++i) {
    const long due = frameOf(scenario.swings[i].at);
    if (player.Frames() > due) {
      std::ostringstream problem;
      problem << "swing " << i + 1 << " is due at " << scenario.swings[i].at
              << " s but the game is only ready at " << player.Frames() * kFrameSeconds << " s";
      result.problem = problem.str();
      return result;
    }
    player.Wait(static_cast<int>(due - player.Frames()));
    const ShotResult shot = player.Play(scenario.swings[i].swing);
    result.angles.push_back(shot.angle);
    result.shotEnds.push_back(player.Frames());
  }
  if (const long end = frameOf(scenario.end); !player.Won() && player.Frames() < end)
    player.Wait(static_cast<int>(end - player.Frames()));
  result.won = player.Won();
  return result;
}

std::optional<SolutionScenario> TimeSolution(int level, const std::vector<Swing>& shots,
                                             const std::filesystem::path& levelsFolder, double slack,
                                             double grid) {
  SolutionScenario scenario;
  scenario.startLevel = level;
  ShotPlayer player(levelsFolder, level, ShotPlayer::Start::kFromSplash);
  if (!player.WaitForTouch()) return std::nullopt;
  const auto onGrid = [&](long frames) { return std::ceil((frames * kFrameSeconds + slack) / grid) * grid; };
  for (const Swing& swing : shots) {
    const double at = onGrid(player.Frames());
    player.Wait(static_cast<int>(std::ceil(at / kFrameSeconds - 1e-6)) - static_cast<int>(player.Frames()));
    const ShotResult shot = player.Play(swing);
    if (!shot.launched) return std::nullopt;
    scenario.swings.push_back({at, swing});
  }
  scenario.end = (scenario.swings.empty() ? 0 : scenario.swings.back().at) + kEndAfterLastSwing;
  return scenario;
}

}  // namespace lancer::tools
