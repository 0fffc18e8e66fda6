/*
 * Runs one level from scene start to reload by chaining delayed calls. Start resets the volume and
 * time scale and schedules Intialization, which prepares the level, the tutorial and the restart
 * button. A win or a loss triggers the camera effects, then its end step, and both paths finish in
 * NextBtn, which loads the same scene again. The level index held by the data manager carries
 * progress across that reload, so a win must store the new index before NextBtn runs.
 */
#include "presentation/ui_manager.h"

#include "ads/placements/remote_values.h"
#include "game_core/data_manager.h"
#include "game_core/game_events.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "presentation/camera_zoom_and_focus.h"
#include "presentation/loading_screen_manager.h"
#include "presentation/slow_mo_effect.h"
#include "presentation/sound_manager.h"

namespace lancer::presentation {
namespace {
ads::RemoteValues* Hub() { return ads::RemoteValues::Instance.Get(); }
}  // namespace

// Delayed calls refer to methods by these names, so each string passed to Invoke in this class
// needs a matching entry here.
UIManager::UIManager() {
  BindMethod("Intialization", &UIManager::Intialization);
  BindMethod("RestartBtnON", &UIManager::RestartBtnON);
  BindMethod("ShowCompleteScreen", &UIManager::ShowCompleteScreen);
  BindMethod("ShowFailScreen", &UIManager::ShowFailScreen);
  BindMethod("ShowAddDelay", &UIManager::ShowAddDelay);
  BindMethod("Rate", &UIManager::Rate);
  BindMethod("NextBtn", &UIManager::NextBtn);
}

void UIManager::Awake() {
  if (game_core::DataManager* data = game_core::DataManager::Instance.Get()) {
    _DataManager = engine::Ref<game_core::DataManager>(*data);
  }
}

// The index is zero-based; callers add 1 for the number shown or logged. Without a data manager it
// is 0, so the scene behaves as the first level, tutorial included.
int UIManager::CurrentLevelNo() const {
  const game_core::DataManager* data = _DataManager.Get();
  return data ? data->currentLevelNo : 0;
}

void UIManager::Start() {
  Instance.Claim(*this);
  game_core::GameFeedback::Of(GetWorld()).ClaimScreens(*this);
  engine::World& world = GetWorld();
  audio::AudioSystem::Of(world).SetListenerVolume(1);
  // Undoes a slow motion that a scene reload cut short.
  world.GetTime().SetTimeScale(1);
  Invoke("Intialization", 0.02f);
  if (render::Text* label = LevelText.Get()) label->text = "LVL " + std::to_string(CurrentLevelNo() + 1);
}

void UIManager::Intialization() {
  // PlaceCompleteParticle reads the game manager's CurrentLevelData, so it follows IntializeData.
  if (game_core::GameManager* game = GameMangerScript.Get()) {
    game->IntializeData();
    PlaceCompleteParticle();
  }
  if (CurrentLevelNo() == 0) {
    if (engine::GameObject* tutorial = Tutorail.Get()) tutorial->SetActive(true);
    if (engine::GameObject* hint = Lancer_Tutorial.Get()) hint->SetActive(true);
    turorialOn = true;
  }
  Invoke("RestartBtnON", 1);
  if (ads::RemoteValues* hub = Hub()) {
    hub->Show_GamePlay_Banner_Ad();
    hub->LogLevelStart(CurrentLevelNo() + 1);
    hub->User_Current_Level(CurrentLevelNo() + 1);
  }
}

void UIManager::PlaceCompleteParticle() {
  const game_core::GameManager* game = GameMangerScript.Get();
  const game_core::LevelData* data = game ? game->CurrentLevelData.Get() : nullptr;
  // The particles move only when the level data sets all three conditions; otherwise they keep
  // their place in the scene.
  if (!data || !data->isBgScaleChange || !data->camPos || !data->isChangeComParticlePos) return;
  if (engine::GameObject* particles = CompleteParticle.Get())
    particles->GetTransform().SetPosition(data->CompleteParticlePostion);
}

void UIManager::RestartBtnON() {
  if (ui::Button* button = RestartBtn.Get()) button->interactable = true;
}

void UIManager::LastEnemyDead(engine::Transform* targetFocus) {
  AdCameraEffects(targetFocus);
  // The delay is game time and the slow motion stretches it. With the default 2 s at scale 0.2,
  // the slow motion covers 0.4 s of it and the remaining 0.1 s passes at normal speed, so the step
  // comes after about 2.1 real seconds.
  Invoke("ShowCompleteScreen", 0.5f);
}

void UIManager::PlayerDead(engine::Transform* targetFocus) {
  AdCameraEffects(targetFocus);
  Invoke("ShowFailScreen", 0.5f);
}

void UIManager::AdCameraEffects(engine::Transform* targetFocus) {
  if (SlowMoEffect* slowMo = _SlowMoEffect.Get()) slowMo->TriggerSlowMo();
  if (CameraZoomAndFocus* zoom = _CameraZoomAndFocus.Get()) zoom->StartZoomAndFocus(targetFocus);
}

void UIManager::ShowCompleteScreen() {
  // Taken before the index advances, this is both the one-based number of the level just won and
  // the zero-based index of the next. Winning at index 4 logs level 5 and stores 5, and the
  // reloaded scene shows "LVL 6".
  const int levelNumber = CurrentLevelNo() + 1;
  if (ads::RemoteValues* hub = Hub()) {
    hub->LogLevelCompleteSuccessful(levelNumber);
    hub->User_Current_Level(levelNumber);
  }
  if (engine::GameObject* particles = CompleteParticle.Get()) particles->SetActive(true);
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kCompleteScreen,
            .subject = engine::Ref<engine::Component>(*this)});
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySuccessSound();
  Invoke("ShowAddDelay", 0.5f);
  if (game_core::DataManager* data = _DataManager.Get()) data->CurrentLevelNoGetSet(levelNumber);
  Invoke("Rate", 0.9f);
  // The reload comes last, after the interstitial at 0.5 s and the rating request at 0.9 s; a
  // delay shorter than theirs would start loading before they had run.
  Invoke("NextBtn", 1);
}

// The stored index stays as it is, so the reload brings back the same level. This path schedules
// neither ShowAddDelay nor Rate.
void UIManager::ShowFailScreen() {
  const int levelNumber = CurrentLevelNo() + 1;
  if (ads::RemoteValues* hub = Hub()) {
    hub->LogLevelCompleteFailed(levelNumber);
    hub->User_Current_Level(levelNumber);
  }
  if (engine::GameObject* screen = GameFailScreen.Get()) screen->SetActive(true);
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kFailScreen, .subject = engine::Ref<engine::Component>(*this)});
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayFailSound();
  Invoke("NextBtn", 1);
}

void UIManager::ShowAddDelay() {
  if (ads::RemoteValues* hub = Hub()) hub->GameOverStart_Interstitial_Ad();
}

void UIManager::Rate() {
  // The index was advanced already, so this is the one-based number of the level just won.
  if (ads::RemoteValues* hub = Hub()) hub->RateUs(CurrentLevelNo());
}

void UIManager::NextBtn() {
  if (ads::RemoteValues* hub = Hub()) hub->LogGameCompleteNext();
  GetWorld().LoadSceneAsync(GetWorld().ActiveSceneName());
}

void UIManager::Restart() {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClickSound();
  if (game_core::DataManager* data = _DataManager.Get()) {
    // The flag flips on each restart: from false, the first restart sets it and the second
    // requests the ad and clears it. It flips even when there is no hub to show the ad.
    if (data->RestartAdCeck) {
      data->RestartAdCeck = false;
      if (ads::RemoteValues* hub = Hub()) hub->Show_Max_Direct_Interstitial_Without_Loading("Gameplay_Restart_Ad");
    } else {
      data->RestartAdCeck = true;
    }
  }
  if (LoadingScreenManager* loading = _LoadingScreenManager.Get()) {
    loading->LoadScene(GetWorld().ActiveSceneName());
  }
}

void UIManager::PlayAreaTouched() {
  if (!turorialOn) return;
  if (engine::GameObject* tutorial = Tutorail.Get()) tutorial->SetActive(false);
  if (engine::GameObject* hint = Lancer_Tutorial.Get()) hint->SetActive(false);
  turorialOn = false;
}

void UIManager::SetCamZoomValue() {
  if (CameraZoomAndFocus* zoom = _CameraZoomAndFocus.Get()) {
    zoom->zoomInFOV = 50;
    zoom->focusIntensity = 0.1f;
  }
}

}  // namespace lancer::presentation
