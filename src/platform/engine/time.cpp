/*
 * Checked setters for a world's clock settings. A value out of range is logged and dropped, so the
 * setting keeps its last accepted value for the frame loop.
 */
#include "platform/engine/time.h"

#include <cmath>
#include <string>

#include "platform/log/log.h"

namespace lancer::engine {

void Time::SetTimeScale(float scale) {
  // Negating the comparison also refuses NaN, for which every comparison is false; infinity is
  // left for the second test.
  if (!(scale >= 0) || !std::isfinite(scale)) {
    log::Warning("Time scale " + std::to_string(scale) + " refused: it must be a finite value of 0 or more");
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds >= 0.0001f) || !std::isfinite(seconds)) {
    log::Warning("Fixed delta time " + std::to_string(seconds) + " refused: it must be at least 0.0001 s");
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    log::Warning("Maximum delta time " + std::to_string(seconds) + " refused: it must be positive");
    return;
  }
  maximumDeltaTime_ = seconds;
}

void Time::SetMaximumFixedStepsPerFrame(int steps) {
  // World tests this limit before each step, so 0 would drop the backlog without running any.
  if (steps < 1) {
    log::Warning("Maximum fixed steps per frame " + std::to_string(steps) +
                 " refused: it must be at least 1");
    return;
  }
  maximumFixedStepsPerFrame_ = steps;
}

}  // namespace lancer::engine
