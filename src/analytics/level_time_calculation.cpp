/*
 * Times a level on the game clock and passes the result to the RemoteValues hub as an average-time
 * event. Starting stores the clock, and resuming shifts that start by the length of the pause, so
 * the time spent is simply now minus start. The three completing overloads share Measure and
 * differ only in the labels they hand on. If there is no hub, the measurement still happens but
 * nothing is logged.
 */
#include "analytics/level_time_calculation.h"

#include "ads/placements/remote_values.h"
#include "analytics/analytics_text.h"
#include "platform/engine/world.h"

namespace lancer::analytics {
namespace {

void HubLog(const std::string& message) {
  if (const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->DebugLog(message);
}

}  // namespace

void LevelTimeCalculation::Awake() {
  Instance.Claim(*this);
}

float LevelTimeCalculation::GameClock() const {
  return static_cast<float>(GetWorld().GetTime().GameTime());
}

void LevelTimeCalculation::StartLevelTimer() {
  startTime = GameClock();
  isPaused = false;
  isTimerStarted = true;
  pausedTime = 0;
}

void LevelTimeCalculation::PauseLevelTimer() {
  if (isPaused) return;
  pausedTime = GameClock();
  isPaused = true;
}

void LevelTimeCalculation::ResumeLevelTimer() {
  if (!isPaused) return;
  isPaused = false;
  // Started at 10, paused at 25 and resumed at 40, the start moves to 25; completing at 50 then
  // gives 25 s, which is 15 before the pause and 10 after it.
  startTime += GameClock() - pausedTime;
}

bool LevelTimeCalculation::Measure() {
  if (!isTimerStarted) {
    HubLog("Error: Level Timer has not been started.");
    return false;
  }
  // Cleared first, so completing the same level twice reports it once and the second call only
  // writes the error message.
  isTimerStarted = false;
  // A pause still running must be closed before the subtraction, or its length would count as play
  // time.
  ResumeLevelTimer();
  TotalTimeSpent = GameClock() - startTime;
  HubLog("Time spent on level: " + FloatText(TotalTimeSpent) + " seconds");
  return true;
}

void LevelTimeCalculation::CompleteLevelTimer(int levelNumber) {
  if (!Measure()) return;
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) {
    // Whole seconds are cut, not rounded: 59.9 is logged as 59.
    hub->LogAverageTimeEvent(levelNumber, TruncateToInt(TotalTimeSpent));
  }
}

void LevelTimeCalculation::CompleteLevelTimer(std::string_view modeName, int levelNumber) {
  if (!Measure()) return;
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) {
    hub->LogAverageTimeEvent(modeName, levelNumber, TruncateToInt(TotalTimeSpent));
  }
}

void LevelTimeCalculation::CompleteLevelTimer(std::string_view modeName, std::string_view envName,
                                              int levelNumber) {
  if (!Measure()) return;
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) {
    hub->LogAverageTimeEvent(modeName, envName, levelNumber, TruncateToInt(TotalTimeSpent));
  }
}

void LevelTimeCalculation::GameFailResetTime() {
  // With the started flag cleared, a later completion logs no time until StartLevelTimer runs
  // again.
  startTime = GameClock();
  isPaused = false;
  isTimerStarted = false;
  pausedTime = 0;
}

void LevelTimeCalculation::StartLevel() {
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->LogLevelStart("TestMode", 1);
}

void LevelTimeCalculation::EndLevel() {
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get())
    hub->LogLevelCompleteSuccessful("TestMode", 1, 0);
}

}  // namespace lancer::analytics
