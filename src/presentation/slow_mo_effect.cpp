#include "presentation/slow_mo_effect.h"

#include "platform/engine/world.h"

namespace lancer::presentation {
namespace {
constexpr float kNormalFixedStep = 0.02f;
}

void SlowMoEffect::TriggerSlowMo() {
  if (isSlomoActive) return;
  StartRoutine("SlowMotion", SlowMotion());
}

engine::Routine SlowMoEffect::SlowMotion() {
  engine::Time& time = GetWorld().GetTime();
  isSlomoActive = true;
  time.SetTimeScale(slowMoFactor);
  // The physics step shrinks with the time scale so that bodies keep moving smoothly in slow motion.
  time.SetFixedDeltaTime(time.TimeScale() * kNormalFixedStep);
  co_await engine::WaitForSecondsRealtime(slowMoDuration);
  time.SetTimeScale(1);
  time.SetFixedDeltaTime(kNormalFixedStep);
  isSlomoActive = false;
}

}  // namespace lancer::presentation
