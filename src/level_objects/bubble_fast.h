#pragma once
// A small bubble element's pulse.

#include "level_objects/bubble_pulse.h"

namespace lancer::level_objects {

/// Pulses to 0.98 and back, 0.2 s each way (see BubblePulse).
class BubbleFast final : public BubblePulse {
 public:
  BubbleFast() : BubblePulse(0.98f, 0.2f) {}
};

}  // namespace lancer::level_objects
