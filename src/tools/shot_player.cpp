#include "tools/shot_player.h"

#include <algorithm>
#include <cmath>

#include "content/game_boot.h"
#include "content/game_scenes.h"
#include "game_core/data_manager.h"
#include "game_core/game_events.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/store/prefs_store.h"
#include "sim/scenario.h"

namespace lancer::tools {
namespace {

// The scene's full-screen touch area over the play field.
constexpr const char* kTouchArea = "TapControllerButton";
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
  hand_.BeforeFrame(world_, trace_);
  world_.StepFrame(kFrameSeconds);
  ++frames_;
  game_core::GameEvents& log = game_core::GameEvents::Of(world_);
  for (const game_core::GameEvent& event : log.Since(eventsRead_))
    won_ = won_ || event.kind == game_core::GameEventKind::kLevelWon;
  eventsRead_ = log.End();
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

ShotResult ShotPlayer::Play(const Swing& swing, const Options& options) {
  ShotResult result;
  lancers::PlayerArrowController* lancer = Lancer();
  if (!lancer || lancer->State() == lancers::LancerState::kDead ||
      lancer->State() == lancers::LancerState::kFlying || won_)
    return result;
  const int before = EnemiesLeft();
  const long start = frames_;
  const double target = WrapDegrees180(swing.angle);
  sim::Step step;
  step.kind = sim::Step::Kind::kSwing;
  step.path = "swing";
  step.swingAngle = target;
  step.swingHold = swing.hold;
  if (hand_.Run(world_, step, trace_)) return result;

  int stuck = 0;
  // The hand releases at the start of a frame, and the launch turns the pivot in that frame: the aim
  // released is the one before it.
  double released = AimAngle();
  while (hand_.Swinging()) {
    released = AimAngle();
    Step();
    const double aim = AimAngle();
    const bool steering = std::abs(WrapDegrees180(target - aim)) > kSwingTolerance;
    stuck = steering && std::abs(aim - released) < 1e-4 ? stuck + 1 : 0;
    if (options.abandonAfterStuckFrames > 0 && stuck >= options.abandonAfterStuckFrames) {
      // Lifting the finger off a blocked swing would shoot; the search wants no shot, so the hand lets
      // go without a release and the game is not played on.
      result.abandoned = true;
      hand_.LaunchEnding();
      break;
    }
  }
  result.angle = result.abandoned ? AimAngle() : released;
  result.reached = std::abs(WrapDegrees180(target - result.angle)) <= kSwingTolerance;
  if (result.abandoned) {
    result.frames = static_cast<int>(frames_ - start);
    return result;
  }

  // The frame of the release has been stepped: a launch started in it.
  lancer = Lancer();
  result.launched = lancer && lancer->State() == lancers::LancerState::kFlying;
  for (int frame = 0; result.launched && frame < kMaxFlightFrames && !won_; ++frame) {
    lancer = Lancer();
    if (!lancer || lancer->State() != lancers::LancerState::kFlying) break;
    Step();
  }
  for (int frame = 0; result.launched && frame < options.settleFrames && !won_; ++frame) {
    lancer = Lancer();
    if (!lancer || lancer->State() == lancers::LancerState::kDead) break;
    Step();
  }
  lancer = Lancer();
  result.dead = !lancer || lancer->State() == lancers::LancerState::kDead;
  result.won = won_;
  result.kills = won_ ? before : before - EnemiesLeft();
  result.frames = static_cast<int>(frames_ - start);
  return result;
}

}  // namespace lancer::tools
