/*
 * Stamps each vibration request with the current real time and answers from the newest alone, so a
 * short request ends a longer earlier one.
 */
#include "platform/audio/haptics.h"

#include <algorithm>

namespace lancer::audio {

void Haptics::Vibrate(float durationSeconds) {
  requests_.push_back(Vibration{std::max(durationSeconds, 0.0f), world_.GetTime().RealTime()});
}

bool Haptics::IsVibrating() const {
  if (requests_.empty()) return false;
  const Vibration& last = requests_.back();
  return world_.GetTime().RealTime() < last.realTime + last.durationSeconds;
}

}  // namespace lancer::audio
