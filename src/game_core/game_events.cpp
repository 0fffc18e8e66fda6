/*
 * Stamps each event with the frame and a running sequence number on its way into the log, drops
 * events older than the previous frame, and hands readers the tail from their own cursor.
 */
#include "game_core/game_events.h"

#include <algorithm>

namespace lancer::game_core {

const char* ToString(Death death) {
  switch (death) {
    case Death::Normal:
      return "Normal";
    case Death::Fire:
      return "Fire";
    case Death::Electric:
      return "Electric";
    case Death::Frozen:
      return "Frozen";
  }
  return "Normal";
}

const char* ToString(KillSign sign) {
  switch (sign) {
    case KillSign::HeadShotSign:
      return "HeadShotSign";
    case KillSign::DoubleKillSign:
      return "DoubleKillSign";
    case KillSign::TripleKillSign:
      return "TripleKillSign";
    case KillSign::MasterKillSign:
      return "MasterKillSign";
  }
  return "HeadShotSign";
}

void GameEvents::Add(GameEvent event) {
  const std::int64_t frame = world_->GetTime().FrameCount();
  // Older than the previous frame: every reader has had its turn.
  const auto stale = std::find_if(events_.begin(), events_.end(),
                                  [frame](const GameEvent& kept) { return kept.frame >= frame - 1; });
  // Only a prefix is erased, so the kept sequences stay consecutive, which Since relies on to turn
  // a sequence into an index.
  events_.erase(events_.begin(), stale);
  event.frame = frame;
  event.sequence = next_++;
  events_.push_back(std::move(event));
}

std::span<const GameEvent> GameEvents::Since(std::uint64_t from) const {
  if (events_.empty() || from >= next_) return {};
  const std::uint64_t first = events_.front().sequence;
  // With sequences 5, 6 and 7 kept, from 6 skips one; from 3 skips none, as older events are gone.
  // The span points into events_, so the next Add can invalidate it.
  const std::size_t skip = from > first ? static_cast<std::size_t>(from - first) : 0;
  return std::span<const GameEvent>(events_).subspan(skip);
}

}  // namespace lancer::game_core
