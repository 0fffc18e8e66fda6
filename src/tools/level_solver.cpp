/*
 * Finds a series of shots that wins a level by playing candidates in real games. Solve starts a
 * recursive Search; at each depth Search calls Sweep, which replays the earlier shots in a new
 * game for each angle it tries. Runs then groups neighbouring angles with the same outcome, and
 * Search takes a winning group or goes deeper from the middle of the groups that kill most. The
 * prefix, its sweeps and windows_ grow and shrink together along the current branch.
 */
#include "tools/level_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

namespace lancer::tools {
namespace {

// Frames without any turn before a swing counts as blocked by a wall.
constexpr int kStuckFrames = 12;

}  // namespace

// A win counts even with no kills, and a shot that kills but loses the lancer counts too, whereas
// Search follows no dead angle.
int ShotSweep::Progressing() const {
  return static_cast<int>(
      std::count_if(angles.begin(), angles.end(), [](const SweptAngle& a) { return a.kills > 0 || a.won; }));
}

double ShotSweep::ProgressShare() const {
  return angles.empty() ? 0.0 : double(Progressing()) / double(angles.size());
}

// Needs `angles` sorted upwards, since it compares each one only with the entry before it.
std::vector<AngleRun> Runs(const std::vector<SweptAngle>& angles, double step,
                           const std::function<bool(const SweptAngle&)>& pick) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [first, last]
  for (std::size_t i = 0; i < angles.size(); ++i) {
    if (!pick(angles[i])) continue;
    // Both tests matter: the index shows that the previous entry was picked too, the angle that no
    // swept angle is missing between them. At step 0.5 the gap may differ by less than 0.005.
    const bool joins = !runs.empty() && runs.back().second + 1 == i &&
                       std::abs(angles[i].angle - angles[i - 1].angle - step) < step * 0.01;
    if (joins) {
      runs.back().second = i;
    } else {
      runs.emplace_back(i, i);
    }
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
  std::vector<AngleRun> out;
  // Entries 4 to 7 at step 0.5 give entry 5 as the middle and a window of 2 degrees.
  for (const auto& [first, last] : runs)
    out.push_back({angles[(first + last) / 2].angle, double(last - first + 1) * step});
  return out;
}

std::vector<double> RunMiddles(const std::vector<SweptAngle>& angles, double step,
                               const std::function<bool(const SweptAngle&)>& pick) {
  std::vector<double> middles;
  for (const AngleRun& run : Runs(angles, step, pick)) middles.push_back(run.middle);
  return middles;
}

// The floor of 0.1 degrees avoids a division by zero and caps the window's part at 50.
double ShotHardness(double window, double steerSeconds) {
  return 5 / std::max(window, 0.1) + steerSeconds / 2;
}

// Takes the short way round: from 170 to -160 is 30 degrees, so 2 seconds at 15 degrees a second.
double SteerSeconds(double start, double angle) {
  return std::abs(WrapDegrees180(angle - start)) / kFullTurnDegreesPerSecond;
}

LevelSolver::LevelSolver(std::filesystem::path levelsFolder, int level, SolveOptions options)
    : levels_(std::move(levelsFolder)), level_(level), options_(options) {}

ShotSweep LevelSolver::Sweep(const std::vector<Swing>& prefix,
                             const std::function<void(const SweptAngle&)>& onAngle) {
  ShotSweep sweep;
  // A fresh game with `prefix` played; null when the prefix no longer plays as it did.
  const auto prepared = [&]() -> std::unique_ptr<ShotPlayer> {
    auto player = std::make_unique<ShotPlayer>(levels_, level_);
    ++games_;
    if (!player->WaitForTouch()) return nullptr;
    for (const Swing& swing : prefix) {
      const ShotResult shot = player->Play(swing);
      // After a death or a win there is no next shot to sweep.
      if (!shot.launched || shot.dead || shot.won) return nullptr;
    }
    return player;
  };
  {
    // The block ends this game before the loop starts another, as only one ShotPlayer may live at
    // a time.
    std::unique_ptr<ShotPlayer> first = prepared();
    if (!first) return sweep;
    sweep.startAngle = first->AimAngle();
    frames_ += first->Frames();
  }
  ShotPlayer::Options options;
  options.abandonAfterStuckFrames = kStuckFrames;
  for (const int direction : {1, -1}) {
    // The downward pass starts at 1 so that the start angle is played once.
    for (int k = direction > 0 ? 0 : 1; k * options_.step <= 180; ++k) {
      const double angle = WrapDegrees180(sweep.startAngle + direction * k * options_.step);
      std::unique_ptr<ShotPlayer> player = prepared();
      if (!player) break;
      const ShotResult shot = player->Play({angle, options_.hold}, options);
      frames_ += player->Frames();
      // An angle that can't be reached ends this direction, since the ones beyond it lie further
      // along the same turn.
      if (shot.abandoned || !shot.reached) break;
      const SweptAngle swept{angle, shot.kills, shot.won, shot.dead};
      sweep.angles.push_back(swept);
      if (onAngle) onAngle(swept);
    }
  }
  // Increasing from the lowest reachable angle, unwrapped around the start.
  for (SweptAngle& a : sweep.angles) a.angle = sweep.startAngle + WrapDegrees180(a.angle - sweep.startAngle);
  std::sort(sweep.angles.begin(), sweep.angles.end(),
            [](const SweptAngle& a, const SweptAngle& b) { return a.angle < b.angle; });
  return sweep;
}

Solution LevelSolver::Solve(const std::function<void(const std::string&)>& progress) {
  Solution best;
  // A winning Search returns without removing its windows.
  windows_.clear();
  std::vector<Swing> prefix;
  std::vector<ShotSweep> sweeps;
  Search(prefix, sweeps, best, progress);
  best.games = games_;
  best.frames = frames_;
  return best;
}

// Depth first, so the first win found ends the search, even if another branch could win in fewer
// shots.
bool LevelSolver::Search(std::vector<Swing>& prefix, std::vector<ShotSweep>& sweeps, Solution& best,
                         const std::function<void(const std::string&)>& progress) {
  ShotSweep sweep = Sweep(prefix);
  if (progress) {
    std::ostringstream line;
    line << "shot " << prefix.size() + 1 << ": " << sweep.angles.size() << " angles from "
         << (sweep.angles.empty() ? 0.0 : sweep.angles.front().angle) << " to "
         << (sweep.angles.empty() ? 0.0 : sweep.angles.back().angle) << ", " << sweep.Progressing()
         << " make progress";
    progress(line.str());
  }
  sweeps.push_back(sweep);
  const auto keep = [&](std::vector<Swing> shots) {
    if (shots.size() >= best.shots.size() || best.shots.empty()) {
      best.shots = std::move(shots);
      best.sweeps = sweeps;
      best.windows = windows_;
    }
  };

  std::vector<AngleRun> wins = Runs(sweep.angles, options_.step, [](const SweptAngle& a) { return a.won; });
  if (!wins.empty()) {
    // The easiest for a person: wide and near rather than only wide.
    const auto hardness = [&](const AngleRun& run) {
      return ShotHardness(run.window, SteerSeconds(sweep.startAngle, run.middle));
    };
    // A 2 degree window 0.5 s away (2.75) goes before a 5 degree window 4 s away (3).
    std::stable_sort(wins.begin(), wins.end(),
                     [&](const AngleRun& a, const AngleRun& b) { return hardness(a) < hardness(b); });
    std::vector<Swing> shots = prefix;
    shots.push_back({wins.front().middle, options_.hold});
    windows_.push_back(wins.front().window);
    best.solved = true;
    best.shots = std::move(shots);
    best.sweeps = sweeps;
    best.windows = windows_;
    return true;
  }
  if (static_cast<int>(prefix.size()) + 1 < options_.maxShots) {
    // The most kills first; among equals, the widest run.
    int most = 0;
    for (const SweptAngle& a : sweep.angles)
      if (!a.dead) most = std::max(most, a.kills);
    std::vector<AngleRun> candidates;
    // With a beam of 3, one run of two kills and four of one kill give the first and the two
    // widest of the others. If nothing kills, no candidate is left and the branch fails.
    for (int kills = most; kills > 0 && static_cast<int>(candidates.size()) < options_.beam; --kills) {
      for (const AngleRun& run : Runs(sweep.angles, options_.step,
                                      [kills](const SweptAngle& a) { return a.kills == kills && !a.dead; })) {
        if (static_cast<int>(candidates.size()) < options_.beam) candidates.push_back(run);
      }
    }
    for (const AngleRun& run : candidates) {
      prefix.push_back({run.middle, options_.hold});
      windows_.push_back(run.window);
      if (!best.solved) keep(prefix);
      if (Search(prefix, sweeps, best, progress)) return true;
      prefix.pop_back();
      windows_.pop_back();
    }
  }
  // Undoes the push above, so the caller's next candidate finds one sweep per shot.
  sweeps.pop_back();
  return false;
}

}  // namespace lancer::tools
