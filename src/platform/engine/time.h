#pragma once
// The world's clocks. Game time runs at the time scale; real time does not.

#include <cstdint>

namespace lancer::engine {

/// Clocks and time settings of one world. Read anywhere on the main thread; the world advances it.
class Time {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
  /// Enough for time scale 100 at 60 frames per second with the default fixed step.
  static constexpr int kDefaultMaximumFixedStepsPerFrame = 100;

  /// Game seconds of this frame (real delta, capped at MaximumDeltaTime, times the time scale); inside a
  /// fixed step, the fixed step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of this frame, unaffected by the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }

  /// Game seconds since the world started (fixed-step time inside a fixed step).
  double GameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
  /// Real seconds since the world started.
  double RealTime() const { return realTime_; }
  /// Game time up to which fixed steps have run.
  double FixedTime() const { return fixedTime_; }

  /// Frames started since the world started; the first frame is 1.
  std::int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  float TimeScale() const { return timeScale_; }
  /// 0 stops game time, fixed steps and game-time waits; real-time waits go on. Negative values are
  /// refused with a warning.
  void SetTimeScale(float scale);

  float FixedDeltaTime() const { return fixedDeltaTime_; }
  /// Game seconds per fixed step; takes effect at the next step. Values below 0.0001 s are refused.
  void SetFixedDeltaTime(float seconds);

  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);

  /// Most fixed steps one frame runs. When game time is further ahead (a huge time scale), the rest of
  /// the backlog is dropped: the fixed clock jumps to the frame's game time, so a frame's cost stays
  /// bounded at any time scale. Values below 1 are refused.
  int MaximumFixedStepsPerFrame() const { return maximumFixedStepsPerFrame_; }
  void SetMaximumFixedStepsPerFrame(int steps);

  /// Frames per second the front end aims for; -1 leaves it to the platform. Headless runs ignore it.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

 private:
  friend class World;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  float timeScale_ = 1;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
  int maximumFixedStepsPerFrame_ = kDefaultMaximumFixedStepsPerFrame;
  int targetFrameRate_ = -1;
};

}  // namespace lancer::engine
