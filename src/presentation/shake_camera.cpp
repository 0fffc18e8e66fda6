/*
 * Jitters the camera around a stored rest position until a budget of scaled game time is spent. A
 * routine begun in Start captures the rest position, ShakeCameraFunc arms the shake, and
 * LateUpdate spends the budget, then puts the camera back and refills it for the next shake. Both
 * ends are reported as game events.
 */
#include "presentation/shake_camera.h"

#include "game_core/game_events.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::presentation {
namespace {
constexpr float kLaterShakeBudget = 0.2f;
}

void ShakeCamera::Start() { StartRoutine("RecordRestPosition", RecordRestPosition()); }

engine::Routine ShakeCamera::RecordRestPosition() {
  co_await engine::WaitForSeconds(0.04);
  if (engine::Transform* camera = MainCam.Get()) CamPos = camera->LocalPosition();
}

void ShakeCamera::ShakeCameraFunc() {
  if (engine::Transform* camera = MainCam.Get()) camera->SetLocalPosition(CamPos);
  if (!startShake) Tell(true);
  startShake = true;
}

void ShakeCamera::Tell(bool active) {
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kEffect,
            .subject = engine::Ref<engine::Component>(*this),
            .effect = game_core::Effect::kShake,
            .active = active});
}

void ShakeCamera::LateUpdate() {
  if (!startShake) return;
  engine::Transform* camera = MainCam.Get();
  if (shakeDuration > 0) {
    const glm::vec3 offset = shakeIntensity * jitter_.InsideUnitSphere();
    if (camera) camera->SetLocalPosition(CamPos + offset);
    // With the defaults the first budget of 0.5 drains at 0.5 per second and lasts about 1 s;
    // later budgets of 0.2 last about 0.4 s.
    shakeDuration -= GetWorld().GetTime().DeltaTime() * shakeMultiplayFactor;
  } else {
    startShake = false;
    Tell(false);
    shakeDuration = kLaterShakeBudget;
    if (camera) camera->SetLocalPosition(CamPos);
  }
}

}  // namespace lancer::presentation
