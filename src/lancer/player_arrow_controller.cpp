// Set-up, the per-frame driver and the drag steering of the lancer.

#include "lancer/player_arrow_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game_core/game_feedback.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/store/prefs_store.h"

namespace lancer::lancers {

namespace {

float ZAngle(const glm::quat& rotation) {
  return engine::EulerAngles(rotation).z;
}

}  // namespace

PlayerArrowController::PlayerArrowController() {
  // The strings are the keys for calls by name, so they have to stay in step with whatever
  // schedules these two delayed steps.
  BindMethod("LaunchToSecondTarget", &PlayerArrowController::LaunchToSecondTarget);
  BindMethod("AimTarget", &PlayerArrowController::AimTarget);
}

float PlayerArrowController::FrameTime() const {
  return GetWorld().GetTime().DeltaTime();
}

// Without a manager or a current level the answer is false, so a lancer in such a scene keeps
// updating.
bool PlayerArrowController::LevelWon() const {
  const game_core::GameManager* manager = Manager.Get();
  if (!manager) return false;
  const game_core::LevelData* level = manager->CurrentLevelData.Get();
  return level && level->EnemyCounter < 1;
}

// The order ranks the flags when several are set: death hides a flight, and a flight hides a
// swing.
LancerState PlayerArrowController::State() const {
  if (isDead) return LancerState::kDead;
  if (isTweening) return LancerState::kFlying;
  if (isAiming) return LancerState::kSwinging;
  return LancerState::kLanded;
}

game_core::GameSounds* PlayerArrowController::Sounds() const {
  return game_core::GameFeedback::Of(GetWorld()).Sounds();
}

game_core::LevelScreens* PlayerArrowController::Screens() const {
  return game_core::GameFeedback::Of(GetWorld()).Screens();
}

void PlayerArrowController::Awake() {
  if (game_core::GameManager::Instance) Manager = game_core::GameManager::Instance.Get();
  if (Manager) currentLevelData = Manager->CurrentLevelData;
  rb = GetComponent<physics::RigidBody>();
  faceDetector = GetComponent<ArrowFaceDetector>();

  engine::World& world = GetWorld();
  mirrorPoint = world.CreateObject("Mirror").GetTransform();
  pivotforPlayer = world.CreateObject("pivotforPlayer").GetTransform();

  // A clone skips this, so pivotPoint is not set here and RotateFunc returns at once until it is.
  if (!isCloneObj && faceDetector) {
    pivotPoint = faceDetector->bottomFace;
    SetUpPivot();
  }
  if (isAIObj && Manager && Manager->cam) {
    _shakeCamera = Manager->cam->GetGameObject().GetComponent<game_core::CameraShake>();
  }
  if (isAIObj) AISetUp();
}

// Hangs the lancer under pivotforPlayer, placed at the bottom face. Turning that one object then
// swings the whole spear about its stuck end.
void PlayerArrowController::SetUpPivot() {
  engine::Transform* pivot = pivotPoint.Get();
  if (!pivot) return;
  engine::Transform& self = GetTransform();
  pivot->SetParent(nullptr);
  // The pivot gets its place and tilt before the lancer becomes its child; moving it afterwards
  // would carry the lancer along.
  pivotforPlayer->SetPosition(pivot->Position());
  pivotforPlayer->Rotate({0, 0, ZAngle(self.Rotation())});
  pivot->SetParent(&self);
  self.SetParent(pivotforPlayer.Get());
  if (physics::RigidBody* body = rb.Get()) {
    body->SetKinematic(true);
    body->SetFreezeRotation(true);
  }
  for (render::LineRenderer* line : {aimLine.Get(), aimLineForMetal.Get()}) {
    if (!line) continue;
    line->SetPositionCount(2);
    line->SetEnabled(false);
  }
}

void PlayerArrowController::ShowAimLines(bool show) {
  if (aimLine) aimLine->SetEnabled(show);
  if (aimLineForMetal) aimLineForMetal->SetEnabled(show);
}

void PlayerArrowController::Update() {
  // A won level freezes every lancer where it is.
  if (LevelWon()) return;
  if (isAIObj && !AiCanNotMove) {
    AIStep();
    return;
  }

  game_core::GameManager* manager = Manager.Get();
  const bool fingerDown = manager && manager->OnFingerStatus;

  // A computer lancer with AiCanNotMove set gets this far but never starts a swing by touch. A
  // flying lancer ignores the finger until it has landed.
  if (fingerDown && !isAIObj && !isTweening) {
    if (!isAiming) directAim = GetWorld().Prefs().GetInt(kDirectAimKey, 0) != 0;
    isLaunched = false;
    isAiming = true;
    ShowAimLines(true);
    if (game_core::LevelScreens* screens = Screens()) screens->PlayAreaTouched();
    if (isLevelTutorail) {
      if (game_core::LevelData* level = currentLevelData.Get(); level && level->Tutotial) {
        level->Tutotial->SetActive(false);
      }
      isLevelTutorail = false;
    }
  }

  if (isAiming) RotateFunc();

  if (manager && !fingerDown && isAiming) {
    isAiming = false;
    // Without this reset the next Direct aim swing would begin by turning towards the target angle
    // left over from this one.
    hasAppliedFirstRotation = false;
    ShowAimLines(false);
    // An aim that hit nothing is dropped: the lancer stays.
    if (aimHit.collider) LaunchTo(aimHit.point);
  }
}

void PlayerArrowController::RotateFunc() {
  if (!faceDetector || !pivotPoint) return;
  launchDir = faceDetector->GetFreeDirection();

  glm::vec2 dragDelta{0};
  if (isAIObj) {
    // Leaving here also skips Aiming(), so the lines and aimHit keep their last trace for this
    // frame.
    if (!AISteer(dragDelta)) return;
  } else {
    const input::InputSystem& input = input::InputSystem::Of(GetWorld());
    dragDelta = {input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
  }
  if (directAim && !isAIObj) {
    // Called even with no drag, because the pivot may still have to close on a target set in
    // earlier frames.
    DirectSteer(dragDelta.x);
  } else if (glm::length(dragDelta) > 0.001f) {
    const float d = CalculateRotationDelta(dragDelta);
    CheckWallBlocking();
    if ((d > 0 && !blockRight) || (d < 0 && !blockLeft)) ApplyRotation(d);
  }
  // Traced even without a drag, so the aim stays true while the finger rests.
  Aiming();
}

// The drag goes from camera space to world space to the pivot's own axes, and only its x part
// there steers. With the default multipliers and a sensitivity of 1, a drag of 3 units along that
// axis in 0.02 s gives t = 0.25, m = 1.725 and delta 5.175, clamped to 5.
float PlayerArrowController::CalculateRotationDelta(glm::vec2 dragDelta) {
  glm::vec3 w{dragDelta.x, dragDelta.y, 0};
  if (const render::Camera* camera = render::Camera::Main(GetWorld())) {
    w = camera->GetTransform().TransformDirection(w);
  }
  const glm::vec3 l = pivotforPlayer ? pivotforPlayer->InverseTransformDirection(w) : w;
  const float dt = FrameTime();
  // A frame of zero length would divide by zero, so it counts as full speed.
  const float speed = dt > 0 ? glm::length(dragDelta) / dt / 600.0f : 1.0f;
  const float t = std::clamp(speed, 0.0f, 1.0f);
  const float m = minSpeedMultiplier + (maxSpeedMultiplier - minSpeedMultiplier) * t;
  const float delta = l.x * sensitivity * m;
  // Small deltas are dropped, so a trembling finger does not turn the spear.
  if (std::abs(delta) < 0.1f) return 0;
  return std::clamp(delta, -maxDeltaX, maxDeltaX);
}

void PlayerArrowController::ApplyRotation(float deltaX) {
  if (!pivotforPlayer) return;
  engine::Transform& pivot = *pivotforPlayer;
  const float a = ZAngle(pivot.Rotation());
  if (!hasAppliedFirstRotation) {
    hasAppliedFirstRotation = true;
    targetZRotation = a;
    return;
  }
  // The target is set afresh from the current angle, so no lag builds up between frames. Adding
  // 360 keeps the result positive: from 0.5 with a delta of 5 and speed 0.2 it is 359.5, and the
  // difference below comes out as -1, not 359.
  targetZRotation = std::fmod(a - rotationSpeed * deltaX + 360.0f, 360.0f);
  const float k = std::clamp(FrameTime() * smoothRotationSpeed, 0.0f, 1.0f);
  float e = engine::WrapDegrees(targetZRotation - a);
  if (e > 180) e -= 360;
  pivot.SetEulerAngles({0, 0, a + e * k});
}

void PlayerArrowController::DirectSteer(float dragX) {
  if (!pivotforPlayer) return;
  engine::Transform& pivot = *pivotforPlayer;
  const float a = ZAngle(pivot.Rotation());
  if (!hasAppliedFirstRotation) {
    // A resting finger does not start the swing; the first real movement only records the angle.
    if (std::abs(dragX) <= 0.001f) return;
    hasAppliedFirstRotation = true;
    targetZRotation = a;
    return;
  }
  const glm::vec2 screen = input::InputSystem::Of(GetWorld()).ScreenSize();
  // Width in the units of "Mouse X", so a drag across half the screen asks for 67.5 degrees
  // whatever the resolution. A zero height gives 0, and then the drag adds no turn.
  const float widthInAxisUnits = screen.y > 0 ? screen.x * (input::kReferenceScreenHeight / screen.y) *
                                                    input::kAxisUnitsPerReferencePixel
                                              : 0;
  const float degreesPerUnit = widthInAxisUnits > 0 ? kDirectAimDegreesPerWidth / widthInAxisUnits : 0;

  // A falling angle moves the free end towards rightDir, as a positive steering delta does.
  auto blocked = [this](float turn) { return (turn < 0 && blockRight) || (turn > 0 && blockLeft); };
  CheckWallBlocking();
  // The turn still owed, taken the short way: target 10 and angle 350 give 20, not -340.
  float e = engine::WrapDegrees(targetZRotation - a);
  if (e > 180) e -= 360;
  // A turn still owed towards a wall is dropped, so turning away answers at once.
  if (blocked(e)) e = 0;
  e = std::clamp(e - degreesPerUnit * dragX, -kDirectAimMaxLead, kDirectAimMaxLead);
  // Checked again because this frame's drag may have reversed the turn towards a wall.
  if (blocked(e)) e = 0;

  const float turn = e * std::clamp(FrameTime() * smoothRotationSpeed, 0.0f, 1.0f);
  // A turn of 2.5 degrees becomes 3 equal steps. A turn of 0 gives no steps, so the loop with its
  // division is skipped.
  const int steps = static_cast<int>(std::ceil(std::abs(turn) / kDirectAimCheckStep));
  float reached = a;
  for (int i = 1; i <= steps; ++i) {
    // The first step relies on the check made above, as the pivot has not moved since.
    if (i > 1) {
      CheckWallBlocking();
      if (blocked(turn)) {
        // Cuts the target back to the angle reached, so no turn into the wall is stored for later
        // frames.
        e = reached - a;
        break;
      }
    }
    reached = a + turn * static_cast<float>(i) / static_cast<float>(steps);
    pivot.SetEulerAngles({0, 0, reached});
  }
  // Keeps the unfinished part: with 20 owed and 6 turned, the next frame starts with 14.
  targetZRotation = engine::WrapDegrees(a + e);
}

// Probes sideways from the free end. The two cases take opposite signs of Right() so that left and
// right keep their meaning for steering whichever end is stuck.
void PlayerArrowController::CheckWallBlocking() {
  if (faceDetector) {
    switch (faceDetector->currentStuckFace) {
      case ArrowFace::TopIsStuck:
        if (engine::Transform* bottom = faceDetector->bottomFace.Get()) {
          rayOrigin = bottom;
          leftDir = bottom->Right();
          rightDir = -bottom->Right();
        }
        break;
      case ArrowFace::BottomIsStuck:
        if (engine::Transform* top = faceDetector->topFace.Get()) {
          rayOrigin = top;
          leftDir = -top->Right();
          rightDir = top->Right();
        }
        break;
      // The last known origin and directions stay in use.
      case ArrowFace::None:
        break;
    }
  }
  // No face was ever known: nothing to probe from, so nothing blocks.
  const engine::Transform* origin = rayOrigin.Get();
  if (!origin) {
    blockLeft = blockRight = false;
    return;
  }
  physics::RaycastHit hit;
  blockLeft = Physics().Raycast(origin->Position(), leftDir, hit, rayLength, wallLayer);
  blockRight = Physics().Raycast(origin->Position(), rightDir, hit, rayLength, wallLayer);
}

// Works on the tilt relative to the parent: 355 reads as -5 and is snapped, 345 reads as -15 and
// stays. Snapping clears the x and y rotation too.
void PlayerArrowController::ResetRotation() {
  engine::Transform& self = GetTransform();
  const float z = NormalizeAngle(ZAngle(self.LocalRotation()));
  if ((z > -10 && z < 0) || (z > 0 && z < 10)) self.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

float PlayerArrowController::NormalizeAngle(float angle) {
  // fmod keeps the sign of its input, hence both corrections: 270 becomes -90, -190 becomes 170
  // and -180 becomes 180.
  float r = std::fmod(angle, 360.0f);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

}  // namespace lancer::lancers
