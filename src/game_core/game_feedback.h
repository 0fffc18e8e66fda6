#pragma once
// What the game's objects ask of the screens and speakers above them: the sounds of hits, kills and
// breaks, the closer zoom, the landing shake, and the level's two ends. Declared here, below the lancer
// and the level objects, and implemented in presentation, so that the game folders include one way.

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::engine {
class Transform;
}

namespace lancer::game_core {

/// The game's one-shot sounds. Implemented by presentation::SoundManager.
class GameSounds : public engine::Component {
 public:
  virtual void PlayKillSound() = 0;
  virtual void PlayKillFireSound() = 0;
  virtual void PlayKillByFireSound() = 0;
  virtual void PlayKillLightiningSound() = 0;
  virtual void PlayKillByLightiningSound() = 0;
  virtual void PlayMattleSound() = 0;
  virtual void PlayWallHitSound() = 0;
  virtual void PlayMirrorSound() = 0;
  virtual void PlayElasticSound() = 0;
  virtual void PlayMultiPickSound() = 0;
  virtual void PlayBreakSound(const audio::ClipRef& Clip) = 0;
  virtual void PlayOneShotSound(const audio::ClipRef& Clip) = 0;
  virtual void PlayPlayerDeadSound() = 0;
  virtual void PlayAIDeadSound() = 0;
  /// Rate-limited by the implementation: callers ask every time an enemy is scared.
  virtual void PlayEnemyScareSound() = 0;
};

/// The level's ends and the camera's closer zoom. Implemented by presentation::UIManager.
class LevelScreens : public engine::Component {
 public:
  /// The level is won; the camera's effects close in on `targetFocus`.
  virtual void LastEnemyDead(engine::Transform* targetFocus) = 0;
  /// The player's lancer died at `targetFocus`.
  virtual void PlayerDead(engine::Transform* targetFocus) = 0;
  /// A closer final zoom for the rest of the scene (a power, a gate or a blast was met).
  virtual void SetCamZoomValue() = 0;
  /// The player's finger is on the play area (every frame of a press); a tutorial overlay showing goes.
  virtual void PlayAreaTouched() = 0;
};

/// The landing shake. Implemented by presentation::ShakeCamera.
class CameraShake : public engine::Component {
 public:
  virtual void ShakeCameraFunc() = 0;
};

/// Where a world's game objects find its sounds and screens: the first live one of each that claimed
/// its place, as with a class's Instance. Main thread only.
class GameFeedback final : public engine::WorldSystem {
 public:
  // No passes of its own: the value only satisfies GetSystem.
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kServices;

  explicit GameFeedback(engine::World& /*world*/) {}
  static GameFeedback& Of(engine::World& world) { return world.GetSystem<GameFeedback>(); }

  void ClaimSounds(GameSounds& sounds) {
    if (!sounds_) sounds_ = engine::Ref<GameSounds>(sounds);
  }
  void ClaimScreens(LevelScreens& screens) {
    if (!screens_) screens_ = engine::Ref<LevelScreens>(screens);
  }
  /// nullptr when the world has none (a level built without the game's scene).
  GameSounds* Sounds() const { return sounds_.Get(); }
  LevelScreens* Screens() const { return screens_.Get(); }

 private:
  engine::Ref<GameSounds> sounds_;
  engine::Ref<LevelScreens> screens_;
};

}  // namespace lancer::game_core
