#pragma once
// What happened in the game, written where it happens: kills with their kind and sign, power pick-ups,
// landings, the level's ends and its screens, the camera's effects. Whoever wants to know (the trace, the scripted player, a
// level's events, the renderer) reads the log instead of polling flags and object names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::game_core {

enum class GameEventKind {
  kKill,            // subject: the enemy; death
  kKillSign,        // subject: the lancer that showed it; sign
  kPowerPicked,     // subject: the lancer; power (an ice lock when it takes hold)
  kLanded,          // subject: the lancer, come to rest at the end of a flight
  kLevelWon,        // the enemy counter reached 0
  kLevelLost,       // subject: the lancer whose death lost it
  kCompleteScreen,  // subject: the screens' owner, until the scene goes; the won level's screen
  kFailScreen,      // subject: the screens' owner; the lost level's screen
  kEffect,          // subject: the effect's component; effect, active (its start or its end)
};

/// How an enemy died; the text forms are the design's.
enum class Death { Normal, Fire, Electric, Frozen };
enum class KillSign { HeadShotSign, DoubleKillSign, TripleKillSign, MasterKillSign };
enum class Power { kFire, kElectric, kAimLock, kIceLock };
enum class Effect { kSlowMotion, kZoom, kFocusMove, kShake };

const char* ToString(Death death);
const char* ToString(KillSign sign);

struct GameEvent {
  GameEventKind kind = GameEventKind::kKill;
  engine::Ref<engine::Component> subject{};
  Death death = Death::Normal;
  KillSign sign = KillSign::HeadShotSign;
  Power power = Power::kFire;
  Effect effect = Effect::kSlowMotion;
  bool active = false;
  /// Stamped by the log.
  std::int64_t frame = 0;
  std::uint64_t sequence = 0;
};

/// A world's game events, oldest first. It keeps those of the current and the previous frame, so a
/// reader that reads at least once a frame misses none; each reader keeps its own cursor:
///   for (const GameEvent& e : GameEvents::Of(world).Since(cursor_)) ...;  cursor_ = log.End();
/// Main thread only.
class GameEvents final : public engine::WorldSystem {
 public:
  // No passes of its own: the value only satisfies GetSystem.
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kServices;

  explicit GameEvents(engine::World& world) : world_(&world) {}
  static GameEvents& Of(engine::World& world) { return world.GetSystem<GameEvents>(); }

  void Add(GameEvent event);
  /// The events kept from sequence `from` on.
  std::span<const GameEvent> Since(std::uint64_t from) const;
  /// The sequence the next event will get.
  std::uint64_t End() const { return next_; }

 private:
  engine::World* world_;
  std::vector<GameEvent> events_;
  std::uint64_t next_ = 0;
};

}  // namespace lancer::game_core
