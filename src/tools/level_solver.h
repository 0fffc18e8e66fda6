#pragma once
// The search for winning shots: every aim angle a finger can reach in fine steps, played in the real
// game headless, shot after shot.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/shot_player.h"

namespace lancer::tools {

struct SolveOptions {
  /// Degrees between the swept aim angles.
  double step = 0.5;
  /// Shots searched at most.
  int maxShots = 3;
  /// Shots that make progress (kills without winning) followed further at each depth.
  int beam = 3;
  /// Seconds every shot is held at its angle.
  double hold = 0.2;
};

/// One swept angle.
struct SweptAngle {
  double angle = 0;  // the swing's target, degrees
  int kills = 0;
  bool won = false;
  bool dead = false;
};

/// The sweep of one shot after a fixed series of earlier shots.
struct ShotSweep {
  /// The angle the lancer rests at before the shot.
  double startAngle = 0;
  /// Every angle reached, in increasing order.
  std::vector<SweptAngle> angles;
  /// Angles that kill at least once (a win included) among those swept.
  int Progressing() const;
  /// Progressing() as a share of the swept angles: the shot's difficulty (lower is harder).
  double ProgressShare() const;
};

struct Solution {
  bool solved = false;
  /// The winning series of shots (the best series found when unsolved).
  std::vector<Swing> shots;
  /// Per shot the window of its run of angles, degrees (as AngleRun::window).
  std::vector<double> windows;
  /// The sweep of each shot of `shots`, in order.
  std::vector<ShotSweep> sweeps;
  /// Games played and frames stepped by the search.
  int games = 0;
  long frames = 0;
};

/// The lancer's fastest turn, degrees a second: its largest steering step (rotationSpeed 0.2 × maxDeltaX
/// 5) closed on at smoothRotationSpeed 15 a second.
inline constexpr double kFullTurnDegreesPerSecond = 0.2 * 5 * 15;

/// A run of neighbouring swept angles with the same outcome: its middle angle and its width in degrees
/// (the count of its angles times the sweep's step: the window a finger must release in).
struct AngleRun {
  double middle = 0;
  double window = 0;
};

/// Every run of neighbouring angles (`step` apart) for which `pick` holds, widest first (ties: in angle
/// order). A run of an even count takes as middle the angle nearer its lower end.
std::vector<AngleRun> Runs(const std::vector<SweptAngle>& angles, double step,
                           const std::function<bool(const SweptAngle&)>& pick);
/// The middles of Runs().
std::vector<double> RunMiddles(const std::vector<SweptAngle>& angles, double step,
                               const std::function<bool(const SweptAngle&)>& pick);

/// How hard one shot is for a person: a narrow window asks for precision, a long turn for steering
/// time. 5 / window (degrees) + steering seconds / 2; a 5° window 2 s away scores 2.
double ShotHardness(double window, double steerSeconds);
/// Seconds of steering at the lancer's fastest turn from `start` to `angle` (degrees).
double SteerSeconds(double start, double angle);

/// Solves one level; each game is a fresh ShotPlayer, so no other ShotPlayer may live meanwhile.
/// Main thread only.
class LevelSolver {
 public:
  LevelSolver(std::filesystem::path levelsFolder, int level, SolveOptions options = {});

  /// Sweeps the next shot after `prefix` (which must replay to the same kills, else the angle is left
  /// out). `onAngle` is told of every angle played.
  ShotSweep Sweep(const std::vector<Swing>& prefix,
                  const std::function<void(const SweptAngle&)>& onAngle = {});
  /// The depth-first search over up to maxShots shots.
  Solution Solve(const std::function<void(const std::string&)>& progress = {});

  int Games() const { return games_; }
  long Frames() const { return frames_; }

 private:
  bool Search(std::vector<Swing>& prefix, std::vector<ShotSweep>& sweeps, Solution& best,
              const std::function<void(const std::string&)>& progress);

  std::filesystem::path levels_;
  int level_;
  SolveOptions options_;
  std::vector<double> windows_;  // of the shots of the prefix being searched
  int games_ = 0;
  long frames_ = 0;
};

}  // namespace lancer::tools
