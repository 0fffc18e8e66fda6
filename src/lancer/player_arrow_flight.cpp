// The lancer's flight: the first leg to the aim's first hit, the later legs along the bounced path,
// the landings with their cracks, sounds, sparks and shakes; the clone's launch and the aim-lock turn.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game_core/game_events.h"
#include "game_core/game_feedback.h"
#include "game_core/game_manager.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/crack_pooler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"

namespace lancer::lancers {

namespace {

constexpr float kSurfaceOffset = 0.01f;

float ZAngle(const glm::quat& rotation) {
  return engine::EulerAngles(rotation).z;
}

// The z angle (degrees) that turns the local up axis into `dir`.
float HeadingOf(glm::vec3 dir) {
  return glm::degrees(std::atan2(-dir.x, dir.y));
}

glm::vec3 Normalised(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}

tween::Tween& PhysicsMove(engine::Transform& transform, glm::vec3 end, float duration) {
  return tween::Move(transform, end, duration)
      .SetEase(tween::Ease::kLinear)
      .SetUpdate(tween::UpdateMode::kFixed);
}

}  // namespace

float PlayerArrowController::LeadingReach(glm::vec3 dir) const {
  // The lancer's origin is its middle: what must stop short of a surface is the end face that leads.
  const ArrowFaceDetector* faces = faceDetector.Get();
  if (!faces || !faces->topFace || !faces->bottomFace) return 0;
  const glm::vec3 centre = GetTransform().Position();
  return std::max({0.0f, glm::dot(faces->topFace->Position() - centre, dir),
                   glm::dot(faces->bottomFace->Position() - centre, dir)});
}

glm::vec3 PlayerArrowController::StopShortOf(glm::vec3 point, glm::vec3 dir) const {
  return point - dir * (LeadingReach(dir) + wallOffset);
}

void PlayerArrowController::Shake() {
  if (!isCloneObj && _shakeCamera) _shakeCamera->ShakeCameraFunc();
}

void PlayerArrowController::PlayHitParticle(render::ParticleSystem* particle,
                                            const physics::RaycastHit& hit) {
  if (isCloneObj || !particle) return;
  particle->GetTransform().SetPosition(hit.point + kSurfaceOffset * hit.normal);
  particle->Play();
}

void PlayerArrowController::SettleOnPivot(bool attach) {
  if (physics::RigidBody* body = rb.Get()) {
    body->SetVelocity(glm::vec3(0));
    body->SetKinematic(true);
  }
  if (faceDetector) pivotPoint = faceDetector->GetStuckFaceTransform();
  if (!attach || !pivotforPlayer) return;
  engine::Transform& self = GetTransform();
  self.SetParent(pivotforPlayer.Get());
  self.SetLocalPosition({0, self.LocalPosition().y, 0});
  ResetRotation();
}

void PlayerArrowController::PointTipAlong(glm::vec3 dir) {
  render::SkinnedMeshRenderer* mesh = skinMesh.Get();
  if (!mesh || !Lancer) return;
  engine::Transform& spear = mesh->GetTransform();
  // Only a spear on its own object below the model turns; the model itself slides and sways.
  if (spear.Parent() != Lancer.Get()) return;
  const float target = glm::dot(GetTransform().Up(), dir) >= 0 ? 0.0f : 180.0f;
  if (std::abs(NormalizeAngle(target - ZAngle(spear.LocalRotation()))) < 1) return;
  tween::LocalRotate(spear, {0, 0, target}, kTipTurnSeconds).SetTarget(spear);
}

void PlayerArrowController::ResumeIdle() {
  // The idle motion paused for the flight goes on once the lancer rests again.
  if (LancerAnimTween) LancerAnimTween->Play();
}

void PlayerArrowController::Straighten() {
  if (UpStickPoint) tween::LocalMoveY(*UpStickPoint, 0.6f, 0.05f);
  if (DownStickPoint) tween::LocalMoveY(*DownStickPoint, -0.6f, 0.05f);
  if (faceDetector) {
    if (faceDetector->bottomFace) faceDetector->bottomFace->SetLocalPosition({0, -1, 0});
    if (faceDetector->topFace) faceDetector->topFace->SetLocalPosition({0, 1, 0});
  }
  if (Lancer) tween::LocalMoveY(*Lancer, 0, 0.15f);
  if (LancerAnimTween) LancerAnimTween->Pause();
  if (render::SkinnedMeshRenderer* mesh = skinMesh.Get(); mesh && mesh->BlendShapeCount() > 0) {
    engine::Ref<render::SkinnedMeshRenderer> ref(mesh);
    tween::To(
        GetWorld(), [ref] { return ref ? ref->BlendShapeWeight(0) : 0.0f; },
        [ref](float w) {
          if (ref) ref->SetBlendShapeWeight(0, w);
        },
        0, 0.15f)
        .SetTarget(*mesh);
  }
}

void PlayerArrowController::LaunchTo(glm::vec3 targetPoint) {
  if (!faceDetector || !pivotforPlayer) return;
  isLaunched = true;
  isTweening = true;
  enemyCounterInOnShot = 0;
  if (rb) rb->SetKinematic(false);
  const glm::vec3 f = faceDetector->GetFreeDirection();
  PointTipAlong(f);
  engine::Transform& pivot = *pivotforPlayer;
  rotationHelper = ZAngle(pivot.LocalRotation());

  engine::Transform& self = GetTransform();
  self.SetParent(nullptr);
  pivot.SetPosition({targetPoint.x, targetPoint.y, kPivotPlaneZ});
  // The quaternion's z component taken as degrees: kept, since later swings start from this angle.
  pivot.Rotate({0, 0, pivot.Rotation().z - 180.0f});
  Straighten();

  tween::Kill(moveTween);
  moveTween = PhysicsMove(self, StopShortOf(targetPoint, f), moveDuration)
                  .OnComplete([this] { FirstLegLanded(); })
                  .Handle();
}

void PlayerArrowController::FirstLegLanded() {
  isBlend = false;
  timer = 0;
  SettleOnPivot(true);

  if (aimLine && aimLine->PositionCount() >= 3) {
    if (mirrorPoint) pivotforPlayer->SetEulerAngles({0, 0, ZAngle(mirrorPoint->Rotation())});
    PointTipAlong(Normalised(aimLine->Position(2) - aimLine->Position(1)));
    Invoke("LaunchToSecondTarget", kLaterLegsPause);
    if (OnLayer(aimHit, mirrorLayer)) {
      if (Sounds()) Sounds()->PlayMirrorSound();
      PlayHitParticle(mirrorHitParticle.Get(), aimHit);
      log::Info("Mirror");
    }
    if (OnLayer(aimHit, metalLayer)) {
      if (Sounds()) Sounds()->PlayMattleSound();
      PlayHitParticle(mattleHitParticle.Get(), aimHit);
      log::Info("metal");
    }
  } else {
    isLaunched = false;
    if (Sounds()) Sounds()->PlayWallHitSound();
    CrackFunc(aimHit);
    isTweening = false;
    Tell({.kind = game_core::GameEventKind::kLanded});
    ResumeIdle();
  }
  Shake();
}

void PlayerArrowController::LaunchToSecondTarget() {
  render::LineRenderer* line = aimLine.Get();
  if (!line || line->PositionCount() < 2) return;
  isTweening = true;
  // The path is fixed here: later traces do not change the flight.
  std::vector<glm::vec3> pathPoints(line->Positions().begin(), line->Positions().end());

  engine::Transform& self = GetTransform();
  tween::Sequence& sequence = tween::CreateSequence(GetWorld());
  // The first landing turned the straight lancer into the second leg; its reach stays the same on
  // every leg, whichever end leads.
  const float reach = pathPoints.size() > 2 ? LeadingReach(Normalised(pathPoints[2] - pathPoints[1])) : 0;
  for (std::size_t i = 2; i < pathPoints.size(); ++i) {
    const glm::vec3 end = pathPoints[i];
    const glm::vec3 dir = Normalised(pathPoints[i] - pathPoints[i - 1]);
    const bool last = i + 1 == pathPoints.size();
    const glm::vec3 next = last ? glm::vec3(0) : Normalised(pathPoints[i + 1] - end);
    if (rb) rb->SetKinematic(false);
    self.SetParent(nullptr);
    sequence.Append(PhysicsMove(self, end - dir * (reach + wallOffset), kLaterLegSeconds)
                        .OnStart([this, end, dir] { LegStarted(end, dir); })
                        .OnComplete([this, dir, next, last] { LegEnded(dir, next, last); }));
  }
  sequence.SetUpdate(tween::UpdateMode::kFixed).SetTarget(self).OnComplete([this] { PathEnded(); });
}

void PlayerArrowController::LegStarted(glm::vec3 end, glm::vec3 dir) {
  if (!pivotforPlayer) return;
  // The lancer was turned into this leg where the last one ended; moving the pivot must not carry it.
  GetTransform().SetParent(nullptr);
  pivotforPlayer->SetPosition({end.x, end.y, kPivotPlaneZ});
  pivotforPlayer->SetEulerAngles({0, 0, glm::degrees(std::atan2(dir.y, dir.x))});
  if (!faceDetector) return;
  const float heading = ZAngle(GetTransform().Rotation());
  if (faceDetector->currentStuckFace == ArrowFace::TopIsStuck) rotationHelper = heading - 180.0f;
  if (faceDetector->currentStuckFace == ArrowFace::BottomIsStuck) rotationHelper = heading;
}

void PlayerArrowController::LegEnded(glm::vec3 dir, glm::vec3 next, bool last) {
  if (!last && pivotforPlayer) {
    // Hang the lancer from the bounce point along the way it came, then swing it about that point into
    // the next leg, as the first landing does at the first bounce: its body never enters the surface.
    pivotforPlayer->SetEulerAngles({0, 0, HeadingOf(-dir)});
  }
  // The last leg is hung on the pivot by the path end.
  SettleOnPivot(!last);
  if (!pivotforPlayer) return;
  if (!last) {
    pivotforPlayer->SetEulerAngles({0, 0, HeadingOf(next)});
    PointTipAlong(next);
  }

  physics::RaycastHit probe;
  if (Physics().Raycast(pivotforPlayer->Position() - 0.1f * dir, dir, probe, 0.5f, wallLayer)) {
    if (OnLayer(probe, mirrorLayer)) {
      if (Sounds()) Sounds()->PlayMirrorSound();
      PlayHitParticle(mirrorHitParticle.Get(), probe);
      log::Info("Mirror second");
    } else {
      CrackFunc(probe);
    }
    if (OnLayer(probe, metalLayer)) {
      if (Sounds()) Sounds()->PlayMattleSound();
      PlayHitParticle(mattleHitParticle.Get(), probe);
      log::Info("metal second");
    }
  }
  Shake();
}

void PlayerArrowController::PathEnded() {
  secondTargetPoint.reset();
  engine::Transform& self = GetTransform();
  self.SetParent(nullptr);
  if (faceDetector && pivotforPlayer) {
    const float heading = ZAngle(self.Rotation());
    if (faceDetector->currentStuckFace == ArrowFace::TopIsStuck)
      pivotforPlayer->SetEulerAngles({0, 0, heading - 180});
    if (faceDetector->currentStuckFace == ArrowFace::BottomIsStuck)
      pivotforPlayer->SetEulerAngles({0, 0, heading});
  }
  if (pivotforPlayer) {
    self.SetParent(pivotforPlayer.Get());
    self.SetLocalPosition({0, self.LocalPosition().y, 0});
    ResetRotation();
  }
  isLaunched = false;
  isTweening = false;
  Tell({.kind = game_core::GameEventKind::kLanded});
  ResumeIdle();
  if (Sounds()) Sounds()->PlayWallHitSound();
}

void PlayerArrowController::CrackFunc(const physics::RaycastHit& outHit) {
  level_objects::CrackPooler* pool = level_objects::CrackPooler::Instance.Get();
  engine::GameObject* crack = pool ? pool->GetPooledObject() : nullptr;
  if (!crack) return;
  crack->GetTransform().SetPosition(outHit.point + kSurfaceOffset * outHit.normal);
  const glm::vec3 up = std::abs(glm::dot(outHit.normal, engine::kUp)) > 0.9f ? engine::kForward : engine::kUp;
  crack->GetTransform().SetRotation(engine::LookRotation(-outHit.normal, up));
  crack->SetActive(true);
}

void PlayerArrowController::LaunchOnStart(int ArrowPos) {
  if (!Manager && game_core::GameManager::Instance) Manager = game_core::GameManager::Instance.Get();
  if (faceDetector) {
    if (ArrowPos == 1) pivotPoint = faceDetector->topFace;
    if (ArrowPos == 0) pivotPoint = faceDetector->bottomFace;
  }
  SetUpPivot();
  isAiming = true;
  ShowAimLines(true);
  if (faceDetector) launchDir = faceDetector->GetFreeDirection();
  UpdateAimPreview();
  isAiming = false;
  ShowAimLines(false);
  if (aimHit.collider) LaunchTo(aimHit.point);
}

void PlayerArrowController::AimTarget() {
  CancelInvoke("AimTarget");
  tween::Kill(moveTween);
  if (rb) {
    rb->SetVelocity(glm::vec3(0));
    rb->SetKinematic(true);
  }
  engine::Transform* target = nextTarget.Get();
  if (!target) return;
  engine::Transform& self = GetTransform();
  const glm::vec3 own = self.Position();
  const glm::vec3 aim = target->Position();
  const float a = glm::degrees(std::atan2(aim.y + 2.5f - own.y, aim.x - own.x));
  const float c = ZAngle(self.Rotation());
  float e = engine::WrapDegrees(modelForwardOffset + a - c);
  if (e > 180) e -= 360;

  tween::Kill(rotateTween);
  if (auto* collider = GetComponent<physics::Collider>()) collider->SetTrigger(true);
  rotateTween = tween::Rotate(self, {0, 0, c + e}, 0.15f).OnComplete([this] { ChainTurned(); }).Handle();
}

void PlayerArrowController::ChainTurned() {
  if (rb) rb->SetVelocity(glm::vec3(0));
  if (faceDetector) launchDir = faceDetector->GetFreeDirection();
  UpdateAimPreview();
  if (faceDetector) {
    if (faceDetector->bottomFace) faceDetector->bottomFace->SetLocalPosition({0, -1, 0});
    if (faceDetector->topFace) faceDetector->topFace->SetLocalPosition({0, 1, 0});
  }
  if (auto* collider = GetComponent<physics::Collider>()) collider->SetTrigger(false);
  PointTipAlong(launchDir);
  // Nothing ahead to fly to: the chain ends and the lancer lands where it is.
  if (!aimHit.collider || !pivotforPlayer) {
    ChainLanded();
    return;
  }
  // Off the pivot first: moving the pivot must not drag the lancer ahead of its flight.
  GetTransform().SetParent(nullptr);
  pivotforPlayer->SetPosition({aimHit.point.x, aimHit.point.y, kPivotPlaneZ});
  pivotforPlayer->SetRotation(GetTransform().Rotation());
  moveTween = PhysicsMove(GetTransform(), StopShortOf(aimHit.point, launchDir), moveDuration)
                  .OnComplete([this] { ChainLanded(); })
                  .Handle();
}

void PlayerArrowController::ChainLanded() {
  isBlend = false;
  timer = 0;
  const bool landedOnWall = static_cast<bool>(aimHit.collider);
  if (!landedOnWall && pivotforPlayer) {
    // Landing in place: the pivot comes to the lancer so that hanging it under the pivot keeps it there.
    GetTransform().SetParent(nullptr);
    pivotforPlayer->SetPosition(GetTransform().Position());
    pivotforPlayer->SetRotation(GetTransform().Rotation());
  }
  SettleOnPivot(true);
  if (Sounds()) Sounds()->PlayWallHitSound();
  if (landedOnWall) CrackFunc(aimHit);
  isTweening = false;
  Tell({.kind = game_core::GameEventKind::kLanded});
  ResumeIdle();
  Shake();
}

}  // namespace lancer::lancers
