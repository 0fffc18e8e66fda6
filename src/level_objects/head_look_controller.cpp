/*
 * Eases an animator's look-at weight and position towards a target for a limited time, then eases
 * the weight back to zero. StartLookAt sets the target and opens the window, the delayed
 * StopLookAt closes it, and each animation pass moves the current values a step further.
 */
#include "level_objects/head_look_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/anim/animator.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::level_objects {

HeadLookController::HeadLookController() {
  BindMethod("StopLookAt", &HeadLookController::StopLookAt);
}

void HeadLookController::StartLookAt(engine::Transform* lookOb) {
  lookObj = lookOb;
  ikActive = true;
  // A stop still pending from an earlier call would end the new window too soon.
  CancelInvoke("StopLookAt");
  Invoke("StopLookAt", lookAtDuration);
}

void HeadLookController::StopLookAt() {
  ikActive = false;
}

void HeadLookController::OnAnimatorIK(anim::Animator& /*animator*/, int /*layerIndex*/) {
  anim::Animator* body = _animator.Get();
  if (!body) return;
  // The share of the remaining distance covered in this pass: 0.02 s at a rate of 5 gives 0.1. The
  // upper clamp keeps a long frame from overshooting the target.
  const float k = std::clamp(GetWorld().GetTime().DeltaTime() * lookSmoothTime, 0.0f, 1.0f);
  engine::Transform* target = lookObj.Get();
  if (ikActive && target) {
    const glm::vec3 targetPosition = target->Position();
    const glm::vec3 toTarget = targetPosition - GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    const float lengths = glm::length(toTarget) * glm::length(forward);
    if (lengths > 0) {
      const float cosine = std::clamp(glm::dot(toTarget, forward) / lengths, -1.0f, 1.0f);
      if (glm::degrees(std::acos(cosine)) > kMaxLookAngleDegrees) {
        // The eased weight is kept, so the look resumes from it once the target is back within the
        // angle.
        body->SetLookAtWeight(0);
        return;
      }
    }
    currentLookAtWeight += (1 - currentLookAtWeight) * k;
    currentLookAtPosition += (targetPosition - currentLookAtPosition) * k;
    body->SetLookAtWeight(currentLookAtWeight, 0, 1, 0, 0.5f);
    body->SetLookAtPosition(currentLookAtPosition);
    return;
  }
  currentLookAtWeight += (0 - currentLookAtWeight) * k;
  body->SetLookAtWeight(currentLookAtWeight, 0, 1, 0, 0.5f);
  if (lookObj) body->SetLookAtPosition(currentLookAtPosition);
  // The target is held until the weight has nearly faded, so the position keeps being supplied
  // meanwhile. From a weight of 1 with steps of 0.1 that takes 44 passes.
  if (currentLookAtWeight < 0.01f) lookObj.Reset();
}

}  // namespace lancer::level_objects
