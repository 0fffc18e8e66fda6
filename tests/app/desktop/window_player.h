#pragma once
// A player at the window: reads the aim angle off `lancer play --trace` as a person reads the aim line,
// and swings the lancer with one continuous drag per shot, inside the finger's limits.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window_harness.h"

namespace lancer::desktop::testing {

/// What the trace has said so far of the level on screen and the player's lancer.
class TraceWatch {
 public:
  explicit TraceWatch(std::filesystem::path path) : path_(std::move(path)) {}
  /// Reads the lines written since the last call.
  void Poll();

  int levelLoaded = -1;         // index of the last level/loaded
  double levelLoadedAt = 0;     // its real time
  std::optional<double> angle;  // the player's lancer's aim angle, degrees
  std::string state;            // the player's lancer's state
  std::vector<int> won, lost;
  int swings = 0;                    // times the player's lancer began a swing
  std::map<std::string, int> kinds;  // lines read per "source/kind"
  double real = 0;                   // real time of the last line read

 private:
  std::filesystem::path path_;
  std::ifstream in_;
  std::string partial_;
};

/// One shot as it was played.
struct ShotReport {
  double target = 0;
  double startAngle = 0;
  double releasedAt = 0;  // the angle the trace showed at the release
  bool fits = true;       // the planned drag fitted the play field
  std::string trouble;    // empty when the shot was aimed and released as planned
  DragRecord drag;
};

struct LevelReport {
  int level = 0;
  bool won = false;
  std::vector<ShotReport> shots;
  std::string trouble;  // what stopped the play, if anything
  double seconds = 0;   // from the level's load to its win (or the end of play)
};

/// Plays one level of a running `lancer play --trace`: each target angle is one shot, taken once the
/// lancer has landed, until the level is won or lost. `moment` is told "aimed" just before each release
/// and "won" / "lost" a second after the level's end (a place for screenshots).
LevelReport PlayLevel(Finger& finger, TraceWatch& trace, ChildProcess& game, int level,
                      const std::vector<double>& targets,
                      const std::function<void(const std::string&)>& moment = nullptr);

/// The angles a stored solution's shots are released at when `lancer sim` plays it (its
/// `player`/`release` records, in order): the aims that won. A scripted swing stops at the first angle
/// within a tolerance of its target, so these differ from the steps' own angles by up to that much, and a
/// winning range may begin just there. Empty, with the reason in `why`, when the run fails.
std::vector<double> PlayedAngles(const std::string& lancer, const std::filesystem::path& solution,
                                 const std::filesystem::path& outDir, std::string& why);

/// Degrees into (-180, 180].
double WrapDegrees(double degrees);

}  // namespace lancer::desktop::testing
