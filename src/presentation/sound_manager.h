#pragma once
// The gameplay scene's audio: three sources, the looping music, the stored volumes on the mixer, every
// one-shot of the game, the scare sound's rate limit, and the settings panel's toggles.

#include <memory>

#include "game_core/game_feedback.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::audio {
class AudioMixerGroup;
class AudioSource;
}  // namespace lancer::audio
namespace lancer::game_core {
class DataManager;
}

namespace lancer::presentation {

/// One per gameplay scene; the world's GameSounds. Main thread only.
class SoundManager : public game_core::GameSounds {
 public:
  static inline engine::InstanceSlot<SoundManager> instance;

  /// Mixer volumes in decibels.
  static constexpr float kSoundOnDb = -20;
  static constexpr float kMusicOnDb = -50;
  static constexpr float kOffDb = -80;

  engine::Ref<game_core::DataManager> _dataManager;
  engine::Ref<engine::GameObject> SoundOffHover;
  engine::Ref<engine::GameObject> VibrateOffHover;
  engine::Ref<engine::GameObject> SettingPanel;
  /// The effects' group; its mixer carries "SoundVol" and "MusicVol".
  std::shared_ptr<audio::AudioMixerGroup> sounds;
  std::shared_ptr<audio::AudioMixerGroup> music;
  /// Created 0.02 s after the start.
  engine::Ref<audio::AudioSource> MusicAudiosource;
  engine::Ref<audio::AudioSource> SoundsAudiosource;
  engine::Ref<audio::AudioSource> EffectAudiosource;

  audio::ClipRef ClickSound, KillSound, KillFireSound, KillByFireSound, KillLightiningSound,
      KillByLightiningSound, MattleSound, WallHitSound, MirrorSound, ElasticSound, MirrorBreakSound,
      MultiPickSound, EnemyScareSound, PlayerDeadSound, AIDeadSound, FailedSound, SuccessSound, MenuMusic;

  /// The scare sound played less than 0.5 s of game time ago.
  bool isPlaying = false;

  SoundManager();

  void SetAllAudiosources();

  void PlayClickSound();
  void PlaySuccessSound();
  void PlayFailSound();
  void PlayKillSound() override;
  void PlayKillFireSound() override;
  void PlayKillByFireSound() override;
  void PlayKillLightiningSound() override;
  void PlayKillByLightiningSound() override;
  void PlayMattleSound() override;
  void PlayWallHitSound() override;
  void PlayMirrorSound() override;
  void PlayElasticSound() override;
  void PlayOtherBreakSound();
  void PlayMultiPickSound() override;
  void PlayBreakSound(const audio::ClipRef& Clip) override;
  void PlayOneShotSound(const audio::ClipRef& Clip) override;
  void PlayPlayerDeadSound() override;
  void PlayAIDeadSound() override;
  /// At most one scare sound per 0.5 s of game time.
  void PlayEnemyScareSound() override;

  // The settings panel's buttons.
  void SoundON();
  void SoundOFF();
  void VibrateOn();
  void VibrateOff();
  void SettingsBtn();
  void SettingsBack();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void PlayOn(const engine::Ref<audio::AudioSource>& source, const audio::ClipRef& clip);
  void SetMixerVolumes(float soundDb, float musicDb);
  engine::Routine ScareWindow();
};

}  // namespace lancer::presentation
