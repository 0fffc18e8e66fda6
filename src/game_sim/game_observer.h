#pragma once
// Reads the game once per frame and turns what happened into trace records: the world's GameEvents (kills
// and their signs, power pick-ups, wins and losses, the level's screens) and the state the log does not
// carry (levels loaded, the lancers' states, aims, launches and legs, the enemy counter, the camera
// effects, sounds and cracks). It only reads; the game runs as it would without it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/ref.h"

namespace lancer::engine {
class GameObject;
class World;
}  // namespace lancer::engine
namespace lancer::game_core {
class GameManager;
struct GameEvent;
}  // namespace lancer::game_core
namespace lancer::lancers {
class PlayerArrowController;
}
namespace lancer::level_objects {
class Enemy;
class LevelEvent;
}  // namespace lancer::level_objects
namespace lancer::sim {
class Trace;
}

namespace lancer::game_sim {

/// One per run, outliving the launches. Main thread only.
class GameObserver {
 public:
  struct Options {
    /// Also records `lancer`/`angle` (lancer, angle, state) in every frame in which a landed or swinging
    /// lancer's aim angle moved, and when it lands: what a player watching the aim line sees. Off for
    /// scenario runs, whose traces would grow by a line a frame.
    bool angleEachFrame = false;
  };

  GameObserver() = default;
  explicit GameObserver(Options options) : options_(options) {}

  /// Records what changed in the frame just stepped.
  void AfterFrame(engine::World& world, sim::Trace& trace);
  /// The world goes: forgets everything that points into it.
  void LaunchEnding();
  /// The game's state for final.json: the scene, the stored and current level, the counter, the lancers,
  /// the enemies alive, the current level's state ("playing", "won", "lost"; "none" outside the
  /// gameplay scene), the levels won and lost in the whole run ("levelWon": at least one) and the coins.
  nlohmann::json State(engine::World& world) const;

 private:
  struct LancerWatch {
    engine::Ref<lancers::PlayerArrowController> lancer;
    std::string name;
    std::string state;  // "" until first seen active
    glm::vec3 pivot{0};
    int legs = 0;
    double aimAngle = 0;          // degrees, last seen while swinging
    double angleReported = 1000;  // degrees, last `lancer`/`angle` record; none yet
    int framesInState = 0;
  };
  struct EnemyWatch {
    engine::Ref<level_objects::Enemy> enemy;
    std::string name;
    bool dead = false;
  };
  struct EventWatch {
    engine::Ref<level_objects::LevelEvent> event;
    int fired = 0;
  };
  struct CrackWatch {
    engine::Ref<engine::GameObject> crack;
    bool shown = false;
  };

  struct Tally {
    std::vector<int> won;
    std::vector<int> lost;
  };

  using Events = std::span<const game_core::GameEvent>;

  /// Drops what points into the world, keeping the run's tally, the last time scale and the place in the
  /// world's event log.
  void Forget();
  void Bind(engine::World& world, game_core::GameManager* manager, sim::Trace& trace);
  /// Finds the lancers and enemies not yet watched.
  void Rescan(engine::World& world);
  void WatchSigns(Events events, sim::Trace& trace);
  void WatchLevel(game_core::GameManager& manager, sim::Trace& trace);
  void WatchCounter(game_core::GameManager& manager, sim::Trace& trace);
  void WatchLancer(LancerWatch& watch, Events events, sim::Trace& trace);
  void WatchCarried(const LancerWatch& watch, sim::Trace& trace);
  void WatchKills(Events events, sim::Trace& trace);
  void WatchEnds(game_core::GameManager& manager, Events events, sim::Trace& trace);
  void WatchEvents(sim::Trace& trace);
  void WatchEffects(engine::World& world, Events events, sim::Trace& trace);
  void WatchSounds(engine::World& world, sim::Trace& trace);
  void WatchCracks(sim::Trace& trace);

  Options options_;
  engine::Ref<game_core::GameManager> manager_;
  std::uint64_t eventsRead_ = 0;  // the next GameEvents sequence to read
  bool hadManager_ = false;
  std::size_t objectCount_ = 0;
  int levelReported_ = -1;
  int counter_ = 0;
  bool counterKnown_ = false;
  bool won_ = false;
  bool lost_ = false;
  bool completeShown_ = false;
  bool failShown_ = false;
  bool slowMo_ = false;
  float timeScale_ = 1;
  bool zooming_ = false;
  bool focusMoving_ = false;
  bool shaking_ = false;
  std::vector<LancerWatch> lancers_;
  std::vector<EnemyWatch> enemies_;
  std::vector<EventWatch> events_;
  std::vector<CrackWatch> cracks_;
  Tally tally_;
};

}  // namespace lancer::game_sim
