/*
 * Slows the world's clock for a stretch of real time, then returns it to normal speed.
 * TriggerSlowMo starts one routine that sets the time scale and physics step, waits and resets
 * both, while isSlomoActive turns away further triggers.
 */
#include "presentation/slow_mo_effect.h"

#include "game_core/game_events.h"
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
  Tell(true);
  time.SetTimeScale(slowMoFactor);
  // The physics step shrinks with the time scale so that bodies keep moving smoothly in slow motion.
  time.SetFixedDeltaTime(time.TimeScale() * kNormalFixedStep);
  // The wait is in real time because game time is slowed here: 2 s of game time at a scale of 0.2
  // would last 10 s.
  co_await engine::WaitForSecondsRealtime(slowMoDuration);
  time.SetTimeScale(1);
  time.SetFixedDeltaTime(kNormalFixedStep);
  isSlomoActive = false;
  Tell(false);
}

void SlowMoEffect::Tell(bool active) {
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kEffect,
            .subject = engine::Ref<engine::Component>(*this),
            .effect = game_core::Effect::kSlowMotion,
            .active = active});
}

}  // namespace lancer::presentation
