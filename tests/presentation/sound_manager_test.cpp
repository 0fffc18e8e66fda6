// The gameplay scene's sounds: sources, stored volumes on the mixer, the scare window, the settings.

#include <gtest/gtest.h>

#include "game_core/data_manager.h"
#include "game_core/game_feedback.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "presentation/sound_manager.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace lancer::presentation {
namespace {

// The samples are a constant level, since the tests look at which clips start and never at how
// they sound.
audio::ClipRef Clip(const std::string& name) {
  return audio::AudioClip::Make(name, std::vector<float>(4800, 0.1f));
}

// A gameplay scene's sound set-up over a store kept between "scene loads" (new worlds).
class SoundScene {
 public:
  // The store is borrowed and must outlive the scene. It is given to the world before DataManager
  // is added, so that the stored volumes are read from it and not from another.
  explicit SoundScene(store::PrefsStore& prefs) {
    run_.World().SetPrefs(prefs);
    run_.World().CreateObject("DataManager").AddComponent<game_core::DataManager>();
    mixer_ = audio::AudioMixer::Create("Mixer");
    auto sounds = mixer_->CreateGroup("Sounds");
    auto music = mixer_->CreateGroup("Music");
    // These names are the keys by which the volumes are set and by which Db() reads them back.
    mixer_->ExposeVolume(*sounds, "SoundVol");
    mixer_->ExposeVolume(*music, "MusicVol");
    engine::GameObject& object = run_.World().CreateObject("SoundManager");
    manager_ = &object.AddComponent<SoundManager>();
    // Groups, clips and panels are assigned before the first step below, in which the manager sets
    // itself up. Clips not assigned here are supplied by the test that needs them.
    manager_->sounds = sounds;
    manager_->music = music;
    manager_->EnemyScareSound = Clip("EnemyScare");
    manager_->KillByFireSound = Clip("KillByFire");
    manager_->KillFireSound = Clip("KillFire");
    manager_->ClickSound = Clip("Click");
    manager_->MenuMusic = Clip("MenuMusic");
    manager_->SettingPanel = engine::Ref<engine::GameObject>(run_.World().CreateObject("SettingPanel"));
    manager_->SoundOffHover = engine::Ref<engine::GameObject>(run_.World().CreateObject("SoundOffHover"));
    run_.StepSeconds(0.05);
  }

  SoundManager& Manager() { return *manager_; }
  // Uses EXPECT because ASSERT needs a function that returns void. An unknown name therefore fails
  // the test but still returns a value.
  float Db(const char* name) const {
    float db = 0;
    EXPECT_TRUE(mixer_->GetFloat(name, db)) << name;
    return db;
  }
  // Counts by clip name over everything this world has started. A new scene begins again at 0.
  int Started(const std::string& clip) {
    int count = 0;
    for (const auto& sound : audio::AudioSystem::Of(run_.World()).Started()) count += sound.clip == clip;
    return count;
  }

  testing::TestWorld run_;

 private:
  std::shared_ptr<audio::AudioMixer> mixer_;
  SoundManager* manager_ = nullptr;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  // Declared before the store on purpose: members are destroyed in reverse order, so the database
  // is closed before its folder is removed.
  testing::TempDir dir_;
  std::unique_ptr<store::PrefsStore> prefs_ = store::PrefsStore::Open(dir_.Path() / "prefs.db");
};

TEST_F(SoundManagerTest, SetsUpThreeSourcesAndLoopsTheMusic) {
  SoundScene scene(*prefs_);
  SoundManager& manager = scene.Manager();
  // Stops the test here if a source is missing, since the lines below dereference them.
  ASSERT_TRUE(manager.MusicAudiosource.Get() && manager.SoundsAudiosource.Get() &&
              manager.EffectAudiosource.Get());
  EXPECT_TRUE(manager.MusicAudiosource->isPlaying());
  EXPECT_TRUE(manager.MusicAudiosource->loop);
  EXPECT_EQ(manager.MusicAudiosource->outputAudioMixerGroup, manager.music);
  // The effect source shares the sounds group, so the one "SoundVol" setting governs it as well.
  EXPECT_EQ(manager.EffectAudiosource->outputAudioMixerGroup, manager.sounds);
}

// The inner block destroys the first world before the second is built, so only the store can carry
// the setting over.
TEST_F(SoundManagerTest, VolumesFollowTheStoreAcrossSceneLoads) {
  {
    SoundScene first(*prefs_);  // first launch: the stored defaults
    EXPECT_FLOAT_EQ(first.Db("SoundVol"), -20);
    EXPECT_FLOAT_EQ(first.Db("MusicVol"), -50);
    first.Manager().SoundOFF();
    EXPECT_FLOAT_EQ(first.Db("SoundVol"), -80);
    EXPECT_TRUE(first.Manager().SoundOffHover->ActiveSelf());
    // The click belongs to turning the sound on: switching it off starts none, switching it on
    // starts one.
    EXPECT_EQ(first.Started("Click"), 0);
  }
  SoundScene reloaded(*prefs_);
  EXPECT_FLOAT_EQ(reloaded.Db("SoundVol"), -80);
  // SoundOFF silences the music too, although the first scene was checked only for the sounds.
  EXPECT_FLOAT_EQ(reloaded.Db("MusicVol"), -80);
  reloaded.Manager().SoundON();
  // Back to the default of -50, so -80 was not kept as the volume to return to. The sounds' -20 is
  // checked in the store itself, where the next load would find it.
  EXPECT_FLOAT_EQ(reloaded.Db("MusicVol"), -50);
  EXPECT_FLOAT_EQ(prefs_->GetFloat("Sound"), -20);
  EXPECT_EQ(reloaded.Started("Click"), 1);
}

TEST_F(SoundManagerTest, ScareSoundPlaysOncePerHalfSecondOfGameTime) {
  SoundScene scene(*prefs_);
  // Five enemies scared at the same moment, with no time passing between the calls, give one
  // sound.
  for (int enemy = 0; enemy < 5; ++enemy) scene.Manager().PlayEnemyScareSound();
  EXPECT_EQ(scene.Started("EnemyScare"), 1);

  // Paused by the settings panel, the window does not run out.
  scene.Manager().SettingsBtn();
  // One real second, twice the length of the window, but at time scale 0 no game time passes and
  // the window stays closed.
  scene.run_.StepSeconds(1);
  scene.Manager().PlayEnemyScareSound();
  EXPECT_EQ(scene.Started("EnemyScare"), 1);
  scene.Manager().SettingsBack();
  EXPECT_FLOAT_EQ(scene.run_.World().GetTime().TimeScale(), 1);

  // 0.6 s of running game time is past the half second, so the next scare is heard.
  scene.run_.StepSeconds(0.6);
  scene.Manager().PlayEnemyScareSound();
  EXPECT_EQ(scene.Started("EnemyScare"), 2);
}

// What the lancer and the level objects ask of the world's GameSounds: each its clip, the chain deaths
// and the pick-up on the effect source so they sound over the main one.
TEST_F(SoundManagerTest, EachGameSoundPlaysItsClipOnItsSource) {
  // Pairs a method of the GameSounds interface with the SoundManager field whose clip it should
  // play. A new sound needs only a new row below.
  struct Case {
    void (game_core::GameSounds::*play)();
    audio::ClipRef SoundManager::*clip;
    bool onEffect;
  };
  const Case cases[] = {
      {&game_core::GameSounds::PlayKillSound, &SoundManager::KillSound, false},
      {&game_core::GameSounds::PlayKillFireSound, &SoundManager::KillFireSound, false},
      {&game_core::GameSounds::PlayKillByFireSound, &SoundManager::KillByFireSound, true},
      {&game_core::GameSounds::PlayKillLightiningSound, &SoundManager::KillLightiningSound, false},
      {&game_core::GameSounds::PlayKillByLightiningSound, &SoundManager::KillByLightiningSound, true},
      {&game_core::GameSounds::PlayMattleSound, &SoundManager::MattleSound, false},
      {&game_core::GameSounds::PlayWallHitSound, &SoundManager::WallHitSound, false},
      {&game_core::GameSounds::PlayMirrorSound, &SoundManager::MirrorSound, false},
      {&game_core::GameSounds::PlayElasticSound, &SoundManager::ElasticSound, false},
      {&game_core::GameSounds::PlayMultiPickSound, &SoundManager::MultiPickSound, true},
      {&game_core::GameSounds::PlayPlayerDeadSound, &SoundManager::PlayerDeadSound, false},
      {&game_core::GameSounds::PlayAIDeadSound, &SoundManager::AIDeadSound, false},
  };
  // Every row gets its own scene, so its counts start at 0 and a sound from the row before cannot
  // satisfy it.
  for (const Case& c : cases) {
    SoundScene scene(*prefs_);
    SoundManager& manager = scene.Manager();
    // The name is used for this one field only, so hearing "Asked" proves that the method read
    // that field and no other.
    manager.*c.clip = Clip("Asked");
    game_core::GameSounds* sounds = game_core::GameFeedback::Of(scene.run_.World()).Sounds();
    // The world must hand out this very manager: the call goes through the interface, while the
    // counts are read from the manager's sources.
    ASSERT_EQ(sounds, &manager);
    (sounds->*c.play)();
    EXPECT_EQ(scene.Started("Asked"), 1);
    // Both sources are checked, so a clip played on the wrong one, or on both, fails.
    EXPECT_EQ(manager.EffectAudiosource->OneShotCount(), c.onEffect ? 1 : 0);
    EXPECT_EQ(manager.SoundsAudiosource->OneShotCount(), c.onEffect ? 0 : 1);
  }
  // A hazard's own clip plays on the main source.
  SoundScene scene(*prefs_);
  // Called through the interface, as a hazard would, with a clip of its own instead of one of the
  // manager's fields.
  game_core::GameSounds& sounds = scene.Manager();
  sounds.PlayBreakSound(Clip("Glass"));
  sounds.PlayOneShotSound(Clip("Step"));
  EXPECT_EQ(scene.Started("Glass"), 1);
  EXPECT_EQ(scene.Started("Step"), 1);
  EXPECT_EQ(scene.Manager().SoundsAudiosource->OneShotCount(), 2);
}

TEST_F(SoundManagerTest, SettingsPausesAndResumesAtFullSpeed) {
  SoundScene scene(*prefs_);
  // Closing the panel is expected to set the scale to 1, not back to the 0.2 found when it opened,
  // so a slow motion does not survive a visit to the settings.
  scene.run_.World().GetTime().SetTimeScale(0.2f);  // a slow motion
  scene.Manager().SettingsBtn();
  EXPECT_TRUE(scene.Manager().SettingPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(scene.run_.World().GetTime().TimeScale(), 0);
  scene.Manager().SettingsBack();
  EXPECT_FALSE(scene.Manager().SettingPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(scene.run_.World().GetTime().TimeScale(), 1);
}

}  // namespace
}  // namespace lancer::presentation
