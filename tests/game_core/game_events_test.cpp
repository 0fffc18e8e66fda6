// The world's game event log: every reader sees each event once, in order, as long as it reads once a
// frame; older frames are let go.

#include <gtest/gtest.h>

#include "game_core/game_events.h"
#include "support/test_world.h"

namespace lancer::game_core {
namespace {

std::vector<GameEventKind> Kinds(std::span<const GameEvent> events) {
  std::vector<GameEventKind> kinds;
  for (const GameEvent& event : events) kinds.push_back(event.kind);
  return kinds;
}

TEST(GameEvents, EachReaderSeesEveryEventOnceInOrderAndOldFramesGo) {
  testing::TestWorld run;
  GameEvents& log = GameEvents::Of(run.World());
  std::uint64_t eager = 0;  // reads every frame
  const std::uint64_t late = log.End();  // reads only at the end

  run.StepFrames(1);
  log.Add({.kind = GameEventKind::kKill});
  log.Add({.kind = GameEventKind::kKillSign});
  EXPECT_EQ(Kinds(log.Since(eager)), (std::vector{GameEventKind::kKill, GameEventKind::kKillSign}));
  eager = log.End();
  EXPECT_TRUE(log.Since(eager).empty());

  run.StepFrames(1);
  log.Add({.kind = GameEventKind::kLanded});
  EXPECT_EQ(Kinds(log.Since(eager)), std::vector{GameEventKind::kLanded});
  eager = log.End();
  EXPECT_EQ(log.Since(late).size(), 3u) << "the previous frame's events are kept";

  run.StepFrames(1);
  log.Add({.kind = GameEventKind::kLevelWon});
  EXPECT_EQ(Kinds(log.Since(eager)), std::vector{GameEventKind::kLevelWon});
  EXPECT_EQ(Kinds(log.Since(late)), (std::vector{GameEventKind::kLanded, GameEventKind::kLevelWon}))
      << "two frames back are gone";
  EXPECT_EQ(log.Since(late).front().frame, log.Since(late).back().frame - 1);
}

}  // namespace
}  // namespace lancer::game_core
