#pragma once
// The life of one level in the gameplay scene: its start, its won and lost ends, the restart with its
// alternating ad, and the scene reload that follows.

#include "game_core/game_feedback.h"
#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::game_core {
class DataManager;
class GameManager;
}  // namespace lancer::game_core
namespace lancer::render {
class Text;
}
namespace lancer::ui {
class Button;
}

namespace lancer::presentation {

class CameraZoomAndFocus;
class LoadingScreenManager;
class SlowMoEffect;

/// One per gameplay scene, the world's LevelScreens; the delays of the level's end are delayed calls in
/// game time, so they slow down with the slow motion. Main thread only.
class UIManager : public game_core::LevelScreens {
 public:
  static inline engine::InstanceSlot<UIManager> Instance;

  engine::Ref<game_core::DataManager> _DataManager;
  engine::Ref<game_core::GameManager> GameMangerScript;
  engine::Ref<engine::GameObject> GameFailScreen;
  engine::Ref<LoadingScreenManager> _LoadingScreenManager;
  engine::Ref<render::Text> LevelText;
  /// The first level's tutorial overlay and its lancer hint.
  engine::Ref<engine::GameObject> Tutorail;
  engine::Ref<engine::GameObject> Lancer_Tutorial;
  /// The first-level tutorial is showing; the player's first touch clears it.
  bool turorialOn = false;
  engine::Ref<engine::GameObject> CompleteParticle;
  engine::Ref<ui::Button> RestartBtn;
  engine::Ref<SlowMoEffect> _SlowMoEffect;
  engine::Ref<CameraZoomAndFocus> _CameraZoomAndFocus;

  UIManager();

  void Intialization();
  void RestartBtnON();
  /// The level is won: camera effects on `targetFocus`, the complete step 0.5 s later.
  void LastEnemyDead(engine::Transform* targetFocus) override;
  /// The player's lancer was killed: camera effects on `targetFocus`, the fail step 0.5 s later.
  void PlayerDead(engine::Transform* targetFocus) override;
  void AdCameraEffects(engine::Transform* targetFocus);
  void ShowCompleteScreen();
  void ShowFailScreen();
  void ShowAddDelay();
  void Rate();
  /// Reloads the gameplay scene, without the loading screen.
  void NextBtn();
  /// The restart button: every second restart since launch shows an interstitial.
  void Restart();
  /// A closer final zoom for the rest of the scene.
  void SetCamZoomValue() override;
  /// Hides the first level's tutorial at the player's first touch; later touches find it hidden.
  void PlayAreaTouched() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  int CurrentLevelNo() const;
  /// Levels that move the camera may move the complete screen's particles with it.
  void PlaceCompleteParticle();
};

}  // namespace lancer::presentation
