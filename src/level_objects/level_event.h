#pragma once
// A level's wiring: when one object's moment comes (an enemy dies, a lancer lands on it), an operation of
// another object runs (a spring plays, a spinner changes speed, a flip turns). Level files place it; a
// scenario can also fire it by its id.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::engine {
class GameObject;
}
namespace lancer::game_core {
struct GameEvent;
}

namespace lancer::level_objects {

/// Reads the world's GameEvents once per frame for its source's moment. Main thread only.
class LevelEvent : public engine::Component {
 public:
  enum class When { kDeath, kLanded, kNever };

  When when = When::kDeath;
  /// An enemy for kDeath; any object a lancer can land on for kLanded.
  engine::Ref<engine::GameObject> source;
  engine::Ref<engine::GameObject> target;
  /// The operation's name, as the level names it ("PlaySpring", "changeSpeed", ...).
  std::string call;
  /// The argument of operations that take one (changeSpeed).
  float argument = 0;
  /// Only the first moment calls.
  bool once = false;
  /// The level entry's id ("" when it has none).
  std::string eventId;
  /// Runs `call` on `target`; false when the target has no such operation. Set by whoever builds it.
  std::function<bool(engine::GameObject& target, std::string_view call, float argument)> invoke;

  /// Calls the operation as the moment would. False when nothing ran (spent, no target, no operation).
  bool Fire();
  int TimesFired() const { return fired_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool LandedOnSource(std::span<const game_core::GameEvent> events) const;

  int fired_ = 0;
  std::uint64_t eventsRead_ = 0;
};

}  // namespace lancer::level_objects
