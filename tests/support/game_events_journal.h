#pragma once
// Keeps every game event of a world for a test to read afterwards; the log itself keeps two frames.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game_core/game_events.h"
#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace lancer::testing {

/// Reads its world's GameEvents at every LateUpdate and at each look, from its creation on.
class GameEventsJournal : public engine::Component {
 public:
  /// Everything logged so far.
  const std::vector<game_core::GameEvent>& All() {
    Read();
    return events_;
  }
  /// The events of `kind`, oldest first.
  std::vector<game_core::GameEvent> Of(game_core::GameEventKind kind) {
    std::vector<game_core::GameEvent> found;
    for (const game_core::GameEvent& event : All())
      if (event.kind == kind) found.push_back(event);
    return found;
  }
  int Count(game_core::GameEventKind kind) { return static_cast<int>(Of(kind).size()); }

 protected:
  void Awake() override { read_ = game_core::GameEvents::Of(GetWorld()).End(); }
  void LateUpdate() override { Read(); }

 private:
  void Read() {
    game_core::GameEvents& log = game_core::GameEvents::Of(GetWorld());
    for (const game_core::GameEvent& event : log.Since(read_)) events_.push_back(event);
    read_ = log.End();
  }

  std::uint64_t read_ = 0;
  std::vector<game_core::GameEvent> events_;
};

}  // namespace lancer::testing
