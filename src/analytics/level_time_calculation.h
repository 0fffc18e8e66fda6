#pragma once
// Measures the game time spent on a level, pauses left out, and reports it as an average-time event.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

namespace lancer::analytics {

/// Main thread only. Times are game seconds (the world's game clock, which runs with the time scale).
class LevelTimeCalculation : public engine::Component {
 public:
  /// The first timer created.
  static inline engine::InstanceSlot<LevelTimeCalculation> Instance;

  /// Game clock at the level's start, moved forward by every pause.
  float startTime = 0;
  /// Game clock when the current pause began.
  float pausedTime = 0;
  /// The last measured level time, s.
  float TotalTimeSpent = 0;
  bool isPaused = false;
  bool isTimerStarted = false;

  void StartLevelTimer();
  /// Does nothing while paused.
  void PauseLevelTimer();
  /// Does nothing unless paused.
  void ResumeLevelTimer();
  /// Measures the level (ending a running pause first) and has the hub log its average-time event with
  /// the whole seconds. Without a started timer only a debug message is written.
  void CompleteLevelTimer(int levelNumber);
  void CompleteLevelTimer(std::string_view modeName, int levelNumber);
  void CompleteLevelTimer(std::string_view modeName, std::string_view envName, int levelNumber);
  /// Forgets the level being timed.
  void GameFailResetTime();
  /// Fixed test calls: the hub's LogLevelStart("TestMode", 1) and LogLevelCompleteSuccessful("TestMode", 1,
  /// 0).
  void StartLevel();
  void EndLevel();

 protected:
  void Awake() override;

 private:
  float GameClock() const;
  /// Steps 1–3 of completing; false when no timer was started.
  bool Measure();
};

}  // namespace lancer::analytics
