#include "tools/shot_player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/game_boot.h"
#include "content/game_scenes.h"
#include "game_core/data_manager.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui_system.h"

namespace lancer::tools {
namespace {

// The scene's full-screen touch area over the play field.
constexpr const char* kTouchArea = "TapControllerButton";
constexpr glm::dvec2 kScreen{1080, 1920};
// A lancer in flight lands well within this; past it the shot is taken as over.
constexpr int kMaxFlightFrames = 20 * 60;
// The splash hands over to the gameplay scene within this.
constexpr int kMaxBootFrames = 30 * 60;

}  // namespace

double WrapDegrees180(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

ShotPlayer::ShotPlayer(const std::filesystem::path& levelsFolder, int level, Start start)
    : store_(store::PrefsStore::Open(":memory:", {.journalMode = store::JournalMode::kDelete})) {
  world_.SetPrefs(*store_);
  content::GameBoot boot;
  boot.scenes.levelsFolder = levelsFolder;
  if (start == Start::kDirect) {
    content::BootIntoLevel(world_, boot, level, 1);
    frames_ = 3;
  } else {
    // The stored index is what the app reads at start-up, as a scenario's "startLevel" sets it.
    store_->SetInt("CurrentLevelNo", level);
    content::BootGame(world_, boot);
    for (int frame = 0; frame < kMaxBootFrames && !Ready(); ++frame) Step();
  }
  if (Ready()) won_ = EnemiesLeft() <= 0;
}

ShotPlayer::~ShotPlayer() = default;

void ShotPlayer::Step() {
  world_.StepFrame(kFrameSeconds);
  ++frames_;
  if (!won_ && Ready() && EnemiesLeft() <= 0) won_ = true;
}

void ShotPlayer::Wait(int frames) {
  for (int frame = 0; frame < frames; ++frame) Step();
}

lancers::PlayerArrowController* ShotPlayer::Lancer() const {
  const game_core::GameManager* game = game_core::GameManager::Instance.Get();
  if (!game || !game->playerArrow) return nullptr;
  auto* lancer = game->playerArrow->GetGameObject().GetComponent<lancers::PlayerArrowController>();
  return lancer && lancer->GetGameObject().ActiveInHierarchy() ? lancer : nullptr;
}

bool ShotPlayer::Ready() const {
  const game_core::GameManager* game = game_core::GameManager::Instance.Get();
  return game && game->CurrentLevelData && Lancer() != nullptr;
}

int ShotPlayer::EnemiesLeft() const {
  const game_core::GameManager* game = game_core::GameManager::Instance.Get();
  return game && game->CurrentLevelData ? game->CurrentLevelData->EnemyCounter : -1;
}

double ShotPlayer::AimAngle() const {
  const lancers::PlayerArrowController* lancer = Lancer();
  const engine::Transform* pivot = lancer ? lancer->pivotforPlayer.Get() : nullptr;
  return pivot ? WrapDegrees180(engine::EulerAngles(pivot->Rotation()).z) : 0;
}

bool ShotPlayer::WaitForTouch(double maxSeconds) {
  const int limit = static_cast<int>(std::lround(maxSeconds / kFrameSeconds));
  for (int frame = 0; frame <= limit; ++frame) {
    engine::GameObject* area = world_.Find(kTouchArea);
    if (area && area->ActiveInHierarchy() && Ready()) return true;
    Step();
  }
  return false;
}

glm::dvec2 ShotPlayer::TouchAreaCentre() {
  if (engine::GameObject* area = world_.Find(kTouchArea)) {
    const ui::Rect rect = ui::UiSystem::Of(world_).ScreenRectOf(*area, glm::vec2(kScreen));
    if (rect.size.x > 0 && rect.size.y > 0) return glm::dvec2(rect.min + rect.size * 0.5f);
  }
  return kScreen / 2.0;
}

glm::dvec2 ShotPlayer::Steer(lancers::PlayerArrowController& lancer, double error) {
  const engine::Transform* pivot = lancer.pivotforPlayer.Get();
  const double dt = kFrameSeconds * world_.GetTime().TimeScale();
  if (!pivot || dt <= 0 || lancer.rotationSpeed == 0 || lancer.sensitivity == 0) return {0, 0};
  // A frame turns the pivot by -rotationSpeed × delta × k, delta being the lancer's clamped steering delta.
  const double k = std::clamp(dt * lancer.smoothRotationSpeed, 0.0, 1.0);
  if (k <= 0) return {0, 0};
  double wanted =
      std::clamp(-error / (lancer.rotationSpeed * k), -double(lancer.maxDeltaX), double(lancer.maxDeltaX));
  // The lancer ignores deltas under 0.1: a hair over it still turns.
  if (std::abs(wanted) < 0.1) wanted = std::copysign(0.1001, wanted);

  // The pointer direction, in axis units, that lies along the pivot's own x axis.
  glm::vec3 along = pivot->TransformDirection({1, 0, 0});
  if (const render::Camera* camera = render::Camera::Main(world_))
    along = camera->GetTransform().InverseTransformDirection(along);
  glm::dvec2 direction(along.x, along.y);
  const double gain = glm::length(direction);
  if (gain < 1e-4) return {0, 0};
  direction /= gain;

  // The lancer speeds fast drags up, so the motion for a delta is found by halving.
  const double sensitivity = std::abs(double(lancer.sensitivity));
  const auto deltaOf = [&](double s) {
    const double t = std::clamp(s / dt / 600.0, 0.0, 1.0);
    return s * gain * sensitivity *
           (lancer.minSpeedMultiplier + (lancer.maxSpeedMultiplier - lancer.minSpeedMultiplier) * t);
  };
  const double target = std::abs(wanted);
  double hi = kFingerPixelsPerFrame * input::kAxisUnitsPerReferencePixel;
  if (deltaOf(hi) > target) {
    double lo = 0;
    for (int i = 0; i < 48; ++i) {
      const double mid = (lo + hi) / 2;
      (deltaOf(mid) < target ? lo : hi) = mid;
    }
  }
  const double sign = (wanted < 0 ? -1.0 : 1.0) * (lancer.sensitivity < 0 ? -1.0 : 1.0);
  const glm::dvec2 axis = direction * (hi * sign);
  // Axis units to screen pixels; "Mouse Y" points up, pixels down.
  const double pixelsPerUnit = kScreen.y / input::kReferenceScreenHeight / input::kAxisUnitsPerReferencePixel;
  return {axis.x * pixelsPerUnit, -axis.y * pixelsPerUnit};
}

ShotResult ShotPlayer::Play(const Swing& swing, const Options& options) {
  ShotResult result;
  lancers::PlayerArrowController* lancer = Lancer();
  if (!lancer || lancer->isDead || lancer->isTweening || won_) return result;
  const int before = EnemiesLeft();
  const long start = frames_;
  input::InputSystem& input = input::InputSystem::Of(world_);
  const double target = WrapDegrees180(swing.angle);

  pointer_ = TouchAreaCentre();
  input.QueueDown(glm::vec2(pointer_));
  Step();
  int stuck = 0;
  for (int steer = 0;; ++steer) {
    lancer = Lancer();
    if (!lancer || lancer->isDead) break;
    const double aim = AimAngle();
    const double error = WrapDegrees180(target - aim);
    if (std::abs(error) <= kSwingTolerance) {
      result.reached = true;
      break;
    }
    if (steer >= static_cast<int>(kSwingSteerLimit / kFrameSeconds)) break;
    pointer_ += Steer(*lancer, error);
    input.QueueMove(glm::vec2(pointer_));
    Step();
    stuck = std::abs(AimAngle() - aim) < 1e-4 ? stuck + 1 : 0;
    if (options.abandonAfterStuckFrames > 0 && stuck >= options.abandonAfterStuckFrames) {
      result.abandoned = true;
      break;
    }
  }
  if (!result.abandoned && result.reached) Wait(static_cast<int>(std::lround(swing.hold / kFrameSeconds)));
  result.angle = AimAngle();
  if (result.abandoned) {
    // A finger lifted off a blocked swing would shoot; the search wants no shot, so the lancer is left
    // aiming and the player is not reused.
    result.frames = static_cast<int>(frames_ - start);
    return result;
  }
  input.QueueUp(glm::vec2(pointer_));
  Step();

  lancer = Lancer();
  result.launched = lancer && lancer->isTweening;
  for (int frame = 0; result.launched && frame < kMaxFlightFrames && !won_; ++frame) {
    lancer = Lancer();
    if (!lancer || lancer->isDead || !lancer->isTweening) break;
    Step();
  }
  for (int frame = 0; result.launched && frame < options.settleFrames && !won_; ++frame) {
    lancer = Lancer();
    if (!lancer || lancer->isDead) break;
    Step();
  }
  lancer = Lancer();
  result.dead = !lancer || lancer->isDead;
  result.won = won_;
  result.kills = won_ ? before : before - EnemiesLeft();
  result.frames = static_cast<int>(frames_ - start);
  return result;
}

}  // namespace lancer::tools
