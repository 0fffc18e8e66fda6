#pragma once
// A headless game booted into one level, played by the scenario runner's scripted hand: each shot is a
// swing steered to an aim angle through the input system's pointer and axes, a short hold, then the
// release, exactly as a `swing` step of `lancer sim` plays it.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "game_sim/scripted_player.h"
#include "platform/engine/world.h"
#include "sim/runner.h"
#include "sim/trace.h"

namespace lancer::store {
class PrefsStore;
}
namespace lancer::lancers {
class PlayerArrowController;
}

namespace lancer::tools {

using game_sim::kSwingTolerance;
using sim::kFrameSeconds;

/// One shot of the player's: the aim angle (degrees, the lancer's pivot angle) and the seconds held
/// still there before the release.
struct Swing {
  double angle = 0;
  double hold = 0.2;
};

/// What one shot did.
struct ShotResult {
  /// The aim came within kSwingTolerance of the swing's angle.
  bool reached = false;
  /// The swing was given up before the release because the lancer stopped turning (blocked by a wall).
  bool abandoned = false;
  /// The aim angle at the release, degrees.
  double angle = 0;
  /// The lancer left its surface.
  bool launched = false;
  /// Deaths counted by the level during the shot (the drop of `EnemyCounter`).
  int kills = 0;
  bool won = false;
  /// The player's lancer was killed.
  bool dead = false;
  /// Frames the shot took, from the press to the end of its effects.
  int frames = 0;
};

/// Owns a world (with an in-memory store) booted into one level. Class-wide instances of the game are
/// process-wide, so only one ShotPlayer may live at a time in a process. Main thread only.
class ShotPlayer {
 public:
  enum class Start {
    /// Straight into the gameplay scene, skipping the splash (fast; for searching).
    kDirect,
    /// From the splash, as the app and `lancer sim` start (for replaying stored solutions).
    kFromSplash,
  };
  struct Options {
    /// Give a swing up when the aim has not moved for this many frames of steering (0: never; the
    /// scenario runner never gives up and releases after game_sim::kSwingSteerLimit).
    int abandonAfterStuckFrames = 0;
    /// Frames after the lancer lands in which late deaths (fireballs, blasts, chains) still count.
    int settleFrames = 90;
  };

  /// Boots the level `level` of `levelsFolder` (empty: the shipped levels).
  ShotPlayer(const std::filesystem::path& levelsFolder, int level, Start start = Start::kDirect);
  ~ShotPlayer();
  ShotPlayer(const ShotPlayer&) = delete;
  ShotPlayer& operator=(const ShotPlayer&) = delete;

  /// The level is loaded and the player's lancer stands in it.
  bool Ready() const;
  /// Steps frames until the touch area takes touches (level tutorials hide it for a while); false if it
  /// never does within `maxSeconds`.
  bool WaitForTouch(double maxSeconds = 3);
  /// Plays one whole shot and steps on until it has landed and its effects are over (or the level ends).
  ShotResult Play(const Swing& swing, const Options& options);
  ShotResult Play(const Swing& swing) { return Play(swing, Options{}); }
  /// Steps `frames` frames of 1/60 s without touching anything.
  void Wait(int frames);

  /// The level's `EnemyCounter` (kills still needed); -1 without a level.
  int EnemiesLeft() const;
  /// `EnemyCounter` reached 0 at some frame of this run.
  bool Won() const { return won_; }
  /// The player's lancer's aim angle in degrees, (-180, 180].
  double AimAngle() const;
  /// Frames stepped since the world was created.
  long Frames() const { return frames_; }
  engine::World& World() { return world_; }

 private:
  void Step();
  lancers::PlayerArrowController* Lancer() const;

  std::unique_ptr<store::PrefsStore> store_;
  engine::World world_;
  // The hand's release notes go nowhere: nothing reads this trace.
  sim::Trace trace_{{}};
  game_sim::ScriptedPlayer hand_{{1080, 1920}};
  long frames_ = 0;
  bool won_ = false;
  std::uint64_t eventsRead_ = 0;  // the world's GameEvents read so far
};

/// `degrees` mapped to (-180, 180].
double WrapDegrees180(double degrees);

}  // namespace lancer::tools
