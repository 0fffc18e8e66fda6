/*
 * Plays constant and ramp clips through sources and checks the mixed samples as plain numbers. A
 * constant clip makes the gain readable, while a ramp makes the playback position readable, since
 * each sample's value tells which clip frame it came from. In most tests the fixture's Mix pulls
 * frames by hand, so playback moves on by exactly the frames asked for. The auto-mix test steps
 * world frames instead and looks at what the audio system recorded, and the haptics test does the
 * same for vibration requests.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/haptics.h"
#include "support/test_world.h"

namespace lancer::audio {
namespace {

ClipRef Constant(const char* name, float value, int frames) {
  return AudioClip::Make(name, std::vector<float>(static_cast<std::size_t>(frames), value));
}

// Sample i holds i / frames, so in Ramp(100) a value of 0.25 means clip frame 25. The top value
// stays just below 1. The cast comes before the division, because dividing two ints would give 0
// for every sample.
ClipRef Ramp(int frames) {
  std::vector<float> pcm(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
  return AudioClip::Make("ramp", pcm);
}

class AudioTest : public ::testing::Test {
 protected:
  AudioSource& Source(const char* name = "Speaker") {
    return world_.World().CreateObject(name).AddComponent<AudioSource>();
  }
  std::vector<float> Mix(int frames) {
    // Prefilled with 99, so that a mix which adds to the buffer or leaves part of it unwritten
    // shows up instead of passing for silence.
    std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
    AudioSystem::Of(world_.World()).Mix(out.data(), frames);
    return out;
  }

  testing::TestWorld world_;
};

struct LawCase {
  float db;
  float gain;
};
class MixerLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(MixerLaw, DecibelsGiveTheirGain) {
  EXPECT_NEAR(DbToGain(GetParam().db), GetParam().gain, 1e-6f);
}
// Gain is 10^(dB / 20), so -20 gives 0.1. That formula would give 0.0001 at -80, a hundred times
// the tolerance, so the -80 row demands a true zero there, while -50 must still be audible.
INSTANTIATE_TEST_SUITE_P(Levels, MixerLaw,
                         ::testing::Values(LawCase{0, 1}, LawCase{-20, 0.1f}, LawCase{-6.0206f, 0.5f},
                                           LawCase{-50, 0.0031623f}, LawCase{-80, 0}, LawCase{-200, 0},
                                           LawCase{6.0206f, 2}));

TEST_F(AudioTest, GroupParameterScalesWhatIsHeard) {
  auto mixer = AudioMixer::Create("Main");
  auto sounds = mixer->CreateGroup("Sounds");
  auto music = mixer->CreateGroup("Music");
  mixer->ExposeVolume(*sounds, "SoundVol");
  mixer->ExposeVolume(*music, "MusicVol");
  AudioSource& effects = Source("Effects");
  effects.outputAudioMixerGroup = sounds;
  AudioSource& tune = Source("Tune");
  tune.outputAudioMixerGroup = music;
  effects.clip = Constant("a", 1.0f, 1000);
  tune.clip = Constant("b", 0.5f, 1000);

  ASSERT_TRUE(mixer->SetFloat("SoundVol", -20));
  ASSERT_TRUE(mixer->SetFloat("MusicVol", -80));
  effects.Play();
  tune.Play();
  EXPECT_NEAR(Mix(10)[5], 0.1f, 1e-6f);  // music at -80 dB adds exactly nothing

  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicVol", db));
  EXPECT_EQ(db, -80);
  ASSERT_TRUE(mixer->SetFloat("SoundVol", -80));
  ASSERT_TRUE(mixer->SetFloat("MusicVol", 0));
  // The levels were swapped while both clips play: the effects now add 0 and the tune adds 0.5 at
  // full gain. A parameter change therefore reaches sources that are already playing.
  EXPECT_NEAR(Mix(10)[0], 0.5f, 1e-6f);

  EXPECT_FALSE(mixer->SetFloat("NoSuchVol", 0));
  EXPECT_FALSE(mixer->GetFloat("NoSuchVol", db));
}

TEST_F(AudioTest, NestedGroupsMultiplyAndParameterIsFloored) {
  auto mixer = AudioMixer::Create("Main");
  auto parent = mixer->CreateGroup("All");
  auto child = mixer->CreateGroup("Effects", parent.get());
  mixer->ExposeVolume(*parent, "AllVol", -20);
  mixer->ExposeVolume(*child, "FxVol", -20);
  // Each -20 dB group has gain 0.1, and the child is heard through its parent: 0.1 * 0.1 = 0.01.
  EXPECT_NEAR(child->Gain(), 0.01f, 1e-7f);
  // The floor applies to the stored value too, so reading it back gives kSilenceDb and not -300.
  mixer->SetFloat("FxVol", -300);
  float db = 0;
  mixer->GetFloat("FxVol", db);
  EXPECT_EQ(db, kSilenceDb);
  // Clearing drops the set value and returns to the -20 given when the parameter was exposed, not
  // to 0 dB.
  mixer->ClearFloat("FxVol");
  EXPECT_NEAR(child->Gain(), 0.01f, 1e-7f);
}

TEST_F(AudioTest, OverlappingOneShotsAddAndEachEndsOnItsOwn) {
  AudioSource& source = Source();
  source.clip = Constant("main", 0.25f, 100);
  source.Play();
  source.PlayOneShot(Constant("shot", 0.25f, 30), 1);
  source.PlayOneShot(Constant("shot", 0.25f, 60), 0.5f);
  // 120 frames outlast all three sounds: the first shot ends at frame 30, the second at 60 and the
  // main clip at 100. The samples checked below lie between those ends, with sums 0.625, 0.375,
  // 0.25 and 0.
  std::vector<float> out = Mix(120);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[40], 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[80], 0.25f);
  EXPECT_FLOAT_EQ(out[110], 0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.OneShotCount(), 0);
}

TEST_F(AudioTest, ALoopingClipWrapsWithoutAGap) {
  AudioSource& source = Source();
  source.clip = Ramp(100);
  source.loop = true;
  source.Play();
  // Frame 100 wraps to clip frame 0 and frame 149 reads clip frame 49, so the following mix must
  // begin at clip frame 50, which holds 0.5.
  std::vector<float> first = Mix(150);
  EXPECT_FLOAT_EQ(first[99], 0.99f);
  EXPECT_FLOAT_EQ(first[100], 0);
  EXPECT_FLOAT_EQ(first[149], 0.49f);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);  // the next mix picks up where this one stopped
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, PitchResamplesAndStopPauseMuteSilence) {
  AudioSource& source = Source();
  source.clip = Ramp(100);
  // Two clip frames are used for each output frame: output 10 reads clip frame 20, which is 0.2,
  // and the 100 frames are used up after 50 outputs.
  source.pitch = 2;
  source.Play();
  std::vector<float> out = Mix(60);
  EXPECT_FLOAT_EQ(out[10], 0.2f);
  EXPECT_FLOAT_EQ(out[55], 0);  // the clip ran out at half the frames
  EXPECT_FALSE(source.isPlaying());

  source.pitch = 1;
  // Playing again after the end starts from clip frame 0. The next mix uses frames 0 to 9, so
  // after the pause the first sample heard is frame 10, or 0.1.
  source.Play();
  Mix(10);
  source.Pause();
  EXPECT_FLOAT_EQ(Mix(5)[0], 0);
  source.UnPause();
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.1f);  // resumed where it was paused
  // Mute silences the output without stopping the source, unlike Stop.
  source.mute = true;
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  EXPECT_TRUE(source.isPlaying());
  source.mute = false;
  source.Stop();
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
}

TEST_F(AudioTest, ListenerVolumePauseAndDisabledSources) {
  AudioSource& source = Source();
  source.clip = Constant("c", 0.5f, 1000);
  source.loop = true;
  source.Play();
  AudioSystem& system = AudioSystem::Of(world_.World());
  system.SetListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
  system.SetListenerPaused(true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  system.SetListenerPaused(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);

  source.GetGameObject().SetActive(false);  // a disabled source stops
  EXPECT_FALSE(source.isPlaying());
  // Activating the object again does not resume the sound; it stays silent until Play is called.
  source.GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  // Playing first makes the last check mean something: this looping clip would sound on, so
  // silence can only come from the destroy. The frame in between is needed because Destroy takes
  // effect at the end of a frame.
  source.Play();
  world_.World().Destroy(source.GetGameObject());
  world_.StepFrames(1);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);  // a destroyed source drops out of the mix
}

TEST_F(AudioTest, StereoInterleavesTheSameSignal) {
  AudioSource& source = Source();
  source.clip = Ramp(10);
  source.Play();
  std::vector<float> out(8);
  // The count is in frames, not samples: 4 frames on 2 channels fill all 8 floats.
  AudioSystem::Of(world_.World()).Mix(out.data(), 4, 2);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}));
}

TEST_F(AudioTest, RecordsStartedSoundsAndAutoMixEndsThemInRealTime) {
  AudioSystem& system = AudioSystem::Of(world_.World());
  system.SetAutoMix(true);
  AudioSource& source = Source("Sounds");
  world_.StepFrames(3);
  // The clip lasts a tenth of a second, which is six frames of 1/60 s: still sounding after three,
  // gone after seven.
  source.PlayOneShot(Constant("Click", 0.5f, kSampleRate / 10));
  world_.World().GetTime().SetTimeScale(0);  // audio runs on real time
  world_.StepFrames(3);
  EXPECT_EQ(source.OneShotCount(), 1);
  EXPECT_FLOAT_EQ(system.PeakSinceStart(), 0.5f);
  EXPECT_EQ(system.LastFrameMix().size(), 800u);
  world_.StepFrames(4);
  EXPECT_EQ(source.OneShotCount(), 0);

  ASSERT_EQ(system.Started().size(), 1u);
  EXPECT_EQ(system.Started()[0].clip, "Click");
  EXPECT_EQ(system.Started()[0].object, "Sounds");
  EXPECT_NEAR(system.Started()[0].realTime, 3.0 / 60, 1e-9);
}

TEST_F(AudioTest, RefusedPlaysAreNotRecorded) {
  AudioSource& source = Source();
  source.Play();  // no clip
  source.clip = Constant("x", 1, 10);
  // The clip is already set here, so being disabled is the one reason left for refusing both calls
  // below.
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_TRUE(AudioSystem::Of(world_.World()).Started().empty());
  EXPECT_FALSE(source.isPlaying());
}

TEST(HapticsTest, RecordsRequestsAndRunsInRealTime) {
  testing::TestWorld world;
  Haptics& haptics = Haptics::Of(world.World());
  EXPECT_FALSE(haptics.IsVibrating());
  haptics.Vibrate(0.1f);
  world.StepSeconds(0.05);
  EXPECT_TRUE(haptics.IsVibrating());
  world.StepSeconds(0.1);
  EXPECT_FALSE(haptics.IsVibrating());
  // A negative length is still recorded as a request, with its duration raised to 0.
  haptics.Vibrate(-1);
  ASSERT_EQ(haptics.Requests().size(), 2u);
  EXPECT_FLOAT_EQ(haptics.Requests()[0].durationSeconds, 0.1f);
  EXPECT_FLOAT_EQ(haptics.Requests()[1].durationSeconds, 0);
}

}  // namespace
}  // namespace lancer::audio
