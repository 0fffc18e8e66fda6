#pragma once
// `lancer play --trace FILE`: the run's trace as `lancer sim` writes it (the game's records and the
// simulated services' records, docs/trace-format.md), one frame at a time, so that a program watching
// the file sees the lancers' aim angles and the level's end while the window plays.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game_sim/game_observer.h"
#include "sim/trace.h"

namespace lancer::engine {
class World;
}
namespace lancer::services {
class ServiceHub;
}

namespace lancer::desktop {

/// Main thread, but for the service records, which the trace takes from any thread.
class PlayTrace {
 public:
  /// Opens (truncates) `path`; none, with the reason in `error`, when it cannot be written.
  static std::unique_ptr<PlayTrace> Open(const std::filesystem::path& path, std::string& error);
  /// Ends the trace if Finish was not called; the world must still be alive then.
  ~PlayTrace();
  PlayTrace(const PlayTrace&) = delete;
  PlayTrace& operator=(const PlayTrace&) = delete;

  /// Starts recording `world`; once, before its first frame. Both must outlive Finish.
  void Begin(engine::World& world, services::ServiceHub& hub);
  /// Records what the frame just stepped changed and writes out the frames that are complete.
  void AfterFrame(engine::World& world);
  /// Writes out everything still held and stops listening to the hub, before the world goes.
  void Finish();

 private:
  explicit PlayTrace(std::ofstream file);

  std::ofstream file_;
  sim::TraceLineWriter writer_;
  sim::Trace trace_;
  game_sim::GameObserver observer_;
  services::ServiceHub* hub_ = nullptr;
};

}  // namespace lancer::desktop
