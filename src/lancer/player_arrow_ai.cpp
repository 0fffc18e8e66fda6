// The computer lancer: waits a random moment, swings for a random time with a drag that wanders
// towards randomly picked targets and turns away from walls that block it, then releases like the
// player. Every random choice draws from the world's seeded source, so a duel repeats under one seed.

#include <algorithm>

#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/render/line_renderer.h"

namespace lancer::lancers {

namespace {

constexpr float kFireParticleOffSeconds = 2.5f;
// How fast the drag closes on its target, per second.
constexpr float kDragFollowRate = 5;
// Sideways share of a turn-away drag, either way.
constexpr float kTurnAwaySpread = 0.25f;

float Between(engine::Random& random, glm::vec2 range) {
  return random.Range(range.x, range.y);
}

}  // namespace

void PlayerArrowController::AISetUp() {
  BindMethod("AIFireParticleOff", &PlayerArrowController::AIFireParticleOff);
  Invoke("AIFireParticleOff", kFireParticleOffSeconds);
}

void PlayerArrowController::AIFireParticleOff() {
  if (engine::GameObject* particle = FireParticle.Get()) particle->SetActive(false);
}

void PlayerArrowController::AIStep() {
  const float dt = FrameTime();
  if (!isTweening && !isAiming) {
    if (!aiInIdle) BeginAIIdle();
    aiIdleTimer += dt;
    if (aiIdleTimer < aiIdleDelay) return;
    aiInIdle = false;
    isLaunched = false;
    isAiming = true;
    ShowAimLines(true);
    aiAimTimer = 0;
    aiAimHoldDur = Between(GetWorld().GetRandom(), aiAimHoldRange);
    aiDrag = glm::vec2(0);
    PickNewAIDragTarget();
  }
  if (!isAiming) return;  // flying

  RotateFunc();

  aiRetargetTimer += dt;
  if (aiRetargetTimer >= aiRetargetTime) PickNewAIDragTarget();

  aiAimTimer += dt;
  if (aiAimTimer < aiAimHoldDur) return;
  // Unlike the player's release this keeps hasAppliedFirstRotation: only the first swing spends a
  // frame recording its start angle.
  isAiming = false;
  ShowAimLines(false);
  if (aimHit.collider) LaunchTo(aimHit.point);
}

void PlayerArrowController::BeginAIIdle() {
  aiInIdle = true;
  aiIdleTimer = 0;
  aiIdleDelay = Between(GetWorld().GetRandom(), aiIdleDelayRange);
}

void PlayerArrowController::PickNewAIDragTarget() {
  engine::Random& random = GetWorld().GetRandom();
  const glm::vec2 direction = random.InsideUnitCircle();
  aiTargetDrag = direction * Between(random, aiDragSpeedRange);
  aiRetargetTime = Between(random, aiRetargetTimeRange);
  aiRetargetTimer = 0;
}

void PlayerArrowController::RetargetAwayFromBlock() {
  engine::Random& random = GetWorld().GetRandom();
  const float s = Between(random, aiDragSpeedRange);
  float sign;
  if (blockRight && !blockLeft) {
    sign = -1;
  } else if (blockLeft && !blockRight) {
    sign = 1;
  } else {
    sign = aiTargetDrag.x >= 0 ? -1.0f : 1.0f;
  }
  const float sideways = random.Range(-kTurnAwaySpread, kTurnAwaySpread);
  aiTargetDrag = {s * sign, s * sideways};
  aiRetargetTime = random.Range(0.5f * aiRetargetTimeRange.x, aiRetargetTimeRange.x);
  aiRetargetTimer = 0;
  aiDrag = glm::vec2(0);
}

bool PlayerArrowController::AISteer(glm::vec2& dragDelta) {
  aiDrag += (aiTargetDrag - aiDrag) * std::clamp(FrameTime() * kDragFollowRate, 0.0f, 1.0f);
  CheckWallBlocking();
  const float d = CalculateRotationDelta(aiDrag);
  if ((d > 0 && blockRight) || (d < 0 && blockLeft)) {
    if (++aiBlockedFrames >= aiMaxBlockedFrames) {
      RetargetAwayFromBlock();
      aiBlockedFrames = 0;
    }
    Aiming();
    return false;
  }
  aiBlockedFrames = 0;
  dragDelta = aiDrag;
  return true;
}

}  // namespace lancer::lancers
