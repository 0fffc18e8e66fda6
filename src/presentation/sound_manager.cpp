/*
 * Plays the scene's looping music and one-shot clips, and applies the volume, vibration and pause
 * choices of the settings panel. Awake claims the shared slots and looks up the data manager;
 * Start applies the stored volumes and schedules the creation of the audio sources that PlayOn
 * needs. The volume toggles write to both the live mixer and the data manager, from which a later
 * scene's Start reads the levels back.
 */
#include "presentation/sound_manager.h"

#include "game_core/data_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::presentation {

// Start schedules the method by this name, so the two strings must stay identical.
SoundManager::SoundManager() { BindMethod("SetAllAudiosources", &SoundManager::SetAllAudiosources); }

void SoundManager::Awake() {
  instance.Claim(*this);
  game_core::GameFeedback::Of(GetWorld()).ClaimSounds(*this);
  // Without a data manager the reference stays empty: the toggles still change the mixer and the
  // panel, but no choice is stored.
  if (game_core::DataManager* data = game_core::DataManager::Instance.Get()) {
    _dataManager = engine::Ref<game_core::DataManager>(*data);
  }
}

void SoundManager::Start() {
  Invoke("SetAllAudiosources", 0.02f);
  if (game_core::DataManager* data = _dataManager.Get()) SetMixerVolumes(data->SoundGetSet(), data->MusicGetSet());
}

void SoundManager::SetMixerVolumes(float soundDb, float musicDb) {
  // Both volumes are parameters of the mixer behind `sounds`, so without that group the music
  // level is not set either.
  if (!sounds) return;
  sounds->Mixer().SetFloat("SoundVol", soundDb);
  sounds->Mixer().SetFloat("MusicVol", musicDb);
}

// Meant to run once per scene: each call adds three more sources to the object and points the
// references at the new ones.
void SoundManager::SetAllAudiosources() {
  engine::GameObject& self = GetGameObject();
  auto& musicSource = self.AddComponent<audio::AudioSource>();
  auto& soundsSource = self.AddComponent<audio::AudioSource>();
  auto& effectSource = self.AddComponent<audio::AudioSource>();
  MusicAudiosource = engine::Ref<audio::AudioSource>(musicSource);
  SoundsAudiosource = engine::Ref<audio::AudioSource>(soundsSource);
  EffectAudiosource = engine::Ref<audio::AudioSource>(effectSource);
  soundsSource.outputAudioMixerGroup = sounds;
  effectSource.outputAudioMixerGroup = sounds;
  musicSource.outputAudioMixerGroup = music;
  musicSource.clip = MenuMusic;
  musicSource.Play();
  musicSource.loop = true;
}

void SoundManager::PlayOn(const engine::Ref<audio::AudioSource>& source, const audio::ClipRef& clip) {
  // Before the sources exist (the first 0.02 s of a scene) a sound has nowhere to play.
  audio::AudioSource* target = source.Get();
  if (target && clip) target->PlayOneShot(clip);
}

void SoundManager::PlayClickSound() { PlayOn(SoundsAudiosource, ClickSound); }
void SoundManager::PlaySuccessSound() { PlayOn(SoundsAudiosource, SuccessSound); }
void SoundManager::PlayFailSound() { PlayOn(SoundsAudiosource, FailedSound); }
void SoundManager::PlayKillSound() { PlayOn(SoundsAudiosource, KillSound); }
void SoundManager::PlayKillFireSound() { PlayOn(SoundsAudiosource, KillFireSound); }
// The kill-by, lightning and multi-pick clips that use the effect source share the `sounds` group
// with the other one-shots, so one volume governs both sources.
void SoundManager::PlayKillByFireSound() { PlayOn(EffectAudiosource, KillByFireSound); }
void SoundManager::PlayKillLightiningSound() { PlayOn(SoundsAudiosource, KillLightiningSound); }
void SoundManager::PlayKillByLightiningSound() { PlayOn(EffectAudiosource, KillByLightiningSound); }
void SoundManager::PlayMattleSound() { PlayOn(SoundsAudiosource, MattleSound); }
void SoundManager::PlayWallHitSound() { PlayOn(SoundsAudiosource, WallHitSound); }
void SoundManager::PlayMirrorSound() { PlayOn(SoundsAudiosource, MirrorSound); }
void SoundManager::PlayElasticSound() { PlayOn(SoundsAudiosource, ElasticSound); }
void SoundManager::PlayOtherBreakSound() { PlayOn(SoundsAudiosource, MirrorBreakSound); }
void SoundManager::PlayMultiPickSound() { PlayOn(EffectAudiosource, MultiPickSound); }
void SoundManager::PlayBreakSound(const audio::ClipRef& Clip) { PlayOn(SoundsAudiosource, Clip); }
void SoundManager::PlayOneShotSound(const audio::ClipRef& Clip) { PlayOn(SoundsAudiosource, Clip); }
void SoundManager::PlayPlayerDeadSound() { PlayOn(SoundsAudiosource, PlayerDeadSound); }
void SoundManager::PlayAIDeadSound() { PlayOn(SoundsAudiosource, AIDeadSound); }

// Requests inside the window are dropped, not queued: of calls at 0, 0.3 and 0.6 s, the first and
// the third are heard.
void SoundManager::PlayEnemyScareSound() {
  if (isPlaying) return;
  StartRoutine("ScareWindow", ScareWindow());
}

engine::Routine SoundManager::ScareWindow() {
  isPlaying = true;
  PlayOn(SoundsAudiosource, EnemyScareSound);
  co_await engine::WaitForSeconds(0.5);
  isPlaying = false;
}

// Restores fixed levels of -20 and -50 dB, not whatever was set before the sound was turned off.
void SoundManager::SoundON() {
  SetMixerVolumes(kSoundOnDb, kMusicOnDb);
  if (game_core::DataManager* data = _dataManager.Get()) {
    data->SoundGetSet(kSoundOnDb);
    data->MusicGetSet(kMusicOnDb);
  }
  if (engine::GameObject* hover = SoundOffHover.Get()) hover->SetActive(false);
  // The click comes after the volumes are raised; played first, it would start at the off level.
  PlayClickSound();
}

void SoundManager::SoundOFF() {
  SetMixerVolumes(kOffDb, kOffDb);
  if (game_core::DataManager* data = _dataManager.Get()) {
    data->MusicGetSet(kOffDb);
    data->SoundGetSet(kOffDb);
  }
  if (engine::GameObject* hover = SoundOffHover.Get()) hover->SetActive(true);
}

void SoundManager::VibrateOn() {
  PlayClickSound();
  if (engine::GameObject* hover = VibrateOffHover.Get()) hover->SetActive(false);
  if (game_core::DataManager* data = _dataManager.Get()) data->VibrateGetSet(1);
}

void SoundManager::VibrateOff() {
  PlayClickSound();
  if (engine::GameObject* hover = VibrateOffHover.Get()) hover->SetActive(true);
  if (game_core::DataManager* data = _dataManager.Get()) data->VibrateGetSet(0);
}

// A time scale of 0 holds up waits in game time, such as the one in ScareWindow, until
// SettingsBack sets the scale to 1.
void SoundManager::SettingsBtn() {
  PlayClickSound();
  if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(true);
  GetWorld().GetTime().SetTimeScale(0);
}

void SoundManager::SettingsBack() {
  PlayClickSound();
  if (engine::GameObject* panel = SettingPanel.Get()) panel->SetActive(false);
  GetWorld().GetTime().SetTimeScale(1);
}

}  // namespace lancer::presentation
