#pragma once
// A large bubble element's pulse.

#include "level_objects/bubble_pulse.h"

namespace lancer::level_objects {

/// Pulses to 0.9 and back, 0.3 s each way (see BubblePulse).
class BubbleFastBig final : public BubblePulse {
 public:
  BubbleFastBig() : BubblePulse(0.9f, 0.3f) {}
};

}  // namespace lancer::level_objects
