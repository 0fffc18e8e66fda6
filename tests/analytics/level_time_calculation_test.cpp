/*
 * Drives a level timer through simulated frames and checks the time it measures, what it logs and
 * the design events that reach GameAnalytics. The fixture builds the run and the timer, steps the
 * game clock to exact times and filters the recorded reports. A test steps the clock, calls the
 * timer, takes a mark before completing and then looks only at reports after that mark, so a mark
 * taken later would miss the event.
 */
#include "analytics/level_time_calculation.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_run.h"

namespace lancer::analytics {
namespace {

using nlohmann::json;
using testing::AnalyticsRun;

// Quarter-second frames keep the game clock exact, so whole seconds stay whole.
class LevelTimer : public ::testing::Test {
 protected:
  // A quarter is a power of two, so adding frames brings no rounding error: 12.75 seconds is
  // exactly 51 frames at normal speed.
  LevelTimer() : run_({.waitForFirebase = false, .frameSeconds = 0.25}) {
    timer_ = &run_.World().CreateObject("Timer").AddComponent<LevelTimeCalculation>();
  }

  // The target is an absolute game time, not a duration. A time already passed steps no frame and
  // fails the assertion, as does one that is not a multiple of the frame length. The small margin
  // stops a clock that is a hair short from taking a whole extra frame.
  void StepToGameTime(double seconds) {
    while (run_.World().GetTime().GameTime() < seconds - 1e-9) run_.StepFrames(1);
    ASSERT_DOUBLE_EQ(run_.World().GetTime().GameTime(), seconds);
  }

  /// The design ids sent to GameAnalytics after `mark`.
  std::vector<std::string> DesignIdsSince(std::size_t mark) {
    // Keeps the order of sending, so comparing the list also catches a second event or a missing
    // one.
    std::vector<std::string> ids;
    for (const auto& record : run_.ReportsSince(mark)) {
      if (record.service == "gameanalytics" && record.kind == "design-event")
        ids.push_back(record.fields["eventId"]);
    }
    return ids;
  }

  AnalyticsRun run_;
  LevelTimeCalculation* timer_ = nullptr;
};

TEST_F(LevelTimer, LeavesPausesOutAndReportsWholeSecondsThroughEachOverload) {
  const std::pair<std::function<void(LevelTimeCalculation&)>, const char*> cases[] = {
      {[](LevelTimeCalculation& t) { t.CompleteLevelTimer(5); }, "AverageTime:_Level_5:_Time_25_Sec"},
      {[](LevelTimeCalculation& t) { t.CompleteLevelTimer("Race", 5); },
       "AverageTime:_Mode_Race:_Level_5:_Time_25_Sec"},
      {[](LevelTimeCalculation& t) { t.CompleteLevelTimer("Race", "Desert", 5); },
       "AverageTime:_Env_Desert:Mode_Race:_Level_5:_Time_25_Sec"},
  };
  // The same timer serves all three passes, each 100 seconds after the last because the clock only
  // moves forward. From start at 10 to completion at 45 is 35 seconds, less the pause from 20 to
  // 30, which leaves 25. Time carried over from an earlier pass would break the second one.
  double base = 0;
  for (const auto& [complete, id] : cases) {
    SCOPED_TRACE(id);
    StepToGameTime(base + 10);
    timer_->StartLevelTimer();
    StepToGameTime(base + 20);
    timer_->PauseLevelTimer();
    StepToGameTime(base + 25);
    timer_->PauseLevelTimer();  // already paused: the pause still began at 20
    StepToGameTime(base + 30);
    timer_->ResumeLevelTimer();
    timer_->ResumeLevelTimer();  // not paused: no effect
    StepToGameTime(base + 45);
    // The expected log line is the same in each pass, so an old one would satisfy the check below.
    run_.Log().Clear();
    const std::size_t mark = run_.Mark();
    complete(*timer_);
    EXPECT_FLOAT_EQ(timer_->TotalTimeSpent, 25.0f);
    EXPECT_FALSE(timer_->isTimerStarted);
    EXPECT_TRUE(run_.Log().Contains(log::Level::kInfo, "Time spent on level: 25 seconds"));
    EXPECT_EQ(DesignIdsSince(mark), std::vector<std::string>{id});
    base += 100;
  }
}

TEST_F(LevelTimer, CompletingWhilePausedEndsThePauseFirstAndFractionsAreCut) {
  StepToGameTime(10);
  timer_->StartLevelTimer();
  StepToGameTime(12.75);
  timer_->PauseLevelTimer();
  StepToGameTime(50);
  const std::size_t mark = run_.Mark();
  timer_->CompleteLevelTimer(3);
  // The pause from 12.75 to 50 is left out, so 12.75 - 10 = 2.75 remains. The log keeps the
  // fraction, while the event id cuts it to 2.
  EXPECT_FLOAT_EQ(timer_->TotalTimeSpent, 2.75f);
  EXPECT_FALSE(timer_->isPaused);
  EXPECT_TRUE(run_.Log().Contains(log::Level::kInfo, "Time spent on level: 2.75 seconds"));
  EXPECT_EQ(DesignIdsSince(mark), std::vector<std::string>{"AverageTime:_Level_3:_Time_2_Sec"});
}

TEST_F(LevelTimer, RunsOnTheGameClock) {
  StepToGameTime(10);
  timer_->StartLevelTimer();
  run_.World().GetTime().SetTimeScale(0.5f);
  run_.StepFrames(80);  // 20 real seconds
  timer_->CompleteLevelTimer(1);
  // At half speed a frame adds 0.125 game seconds, so 80 frames make 10. A timer on real time
  // would give 20.
  EXPECT_FLOAT_EQ(timer_->TotalTimeSpent, 10.0f);
}

TEST_F(LevelTimer, WithoutARunningTimerOnlyTheErrorIsWritten) {
  // Three ways to have no running timer: never started, reset after a failure, and already
  // completed.
  const std::function<void(LevelTimeCalculation&)> setups[] = {
      [](LevelTimeCalculation&) {},
      [](LevelTimeCalculation& t) {
        t.StartLevelTimer();
        t.GameFailResetTime();
      },
      [](LevelTimeCalculation& t) {
        t.StartLevelTimer();
        t.CompleteLevelTimer(1);
      },
  };
  for (const auto& setup : setups) {
    setup(*timer_);
    // Cleared and marked after the setup, because the last setup completes a level and so writes a
    // log line and reports of its own.
    run_.Log().Clear();
    const std::size_t mark = run_.Mark();
    timer_->CompleteLevelTimer(5);
    timer_->CompleteLevelTimer("Race", 5);
    timer_->CompleteLevelTimer("Race", "Desert", 5);
    EXPECT_TRUE(run_.ReportsSince(mark).empty()) << AnalyticsRun::Describe(run_.ReportsSince(mark));
    const auto entries = run_.Log().Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& entry : entries) EXPECT_EQ(entry.message, "Error: Level Timer has not been started.");
  }
}

TEST_F(LevelTimer, FixedTestCallsLogATestModeLevel) {
  const std::size_t mark = run_.Mark();
  timer_->StartLevel();
  timer_->EndLevel();
  std::vector<json> progressions;
  for (const auto& record : run_.ReportsSince(mark)) {
    if (record.kind == "progression-event") progressions.push_back(record.fields);
  }
  // Comparing whole objects also checks that the start event carries no score.
  EXPECT_EQ(
      progressions,
      (std::vector<json>{
          {{"status", "Start"}, {"progression01", "Mode_TestMode_Start_Level_1"}},
          {{"status", "Complete"}, {"progression01", "Mode_TestMode_Complete_Level_1"}, {"score", 0}}}));
}

}  // namespace
}  // namespace lancer::analytics
