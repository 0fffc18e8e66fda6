// One 1/60 s frame of the software mix (800 frames at 48 kHz) with 16 voices through two mixer groups:
// looping music, sources playing the game's clips, one-shots overlapping them. Target: at most 20 us.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/sounds/game_sounds.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::audio {
namespace {

constexpr int kFrames = kSampleRate / 60;
constexpr int kVoices = 16;

// `pitched`: every source plays at a pitch other than 1, so each voice takes the resampling path.
void MixSixteenVoices(benchmark::State& state, bool pitched) {
  static const content::GameSounds sounds = content::GameSounds::Synthesize();
  engine::World world;
  auto mixer = AudioMixer::Create("Main");
  auto effects = mixer->CreateGroup("Sounds");
  auto music = mixer->CreateGroup("Music");
  mixer->ExposeVolume(*effects, "SoundVol", -20);
  mixer->ExposeVolume(*music, "MusicVol", -50);
  const std::vector<ClipRef> clips = sounds.All();
  // 8 sources, each with its main voice looping and an overlapping one-shot.
  std::vector<AudioSource*> sources;
  for (int i = 0; i < kVoices / 2; ++i) {
    auto& source = world.CreateObject("Source").AddComponent<AudioSource>();
    source.outputAudioMixerGroup = i == 0 ? music : effects;
    source.clip = i == 0 ? sounds.MenuMusic : clips[static_cast<std::size_t>(i)];
    source.loop = true;
    source.pitch = pitched ? 1.0f + 0.01f * static_cast<float>(i + 1) : 1.0f;
    source.Play();
    sources.push_back(&source);
  }
  std::vector<float> out(kFrames);
  AudioSystem& system = AudioSystem::Of(world);
  for (auto _ : state) {
    // Renewed only every 480 mixes (the 8 s music), so the timing is the mix's.
    for (AudioSource* source : sources) {
      if (source->OneShotCount() == 0) source->PlayOneShot(sounds.MenuMusic, 0.5f);
    }
    system.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = kVoices;
}

void BM_MixSixteenVoices(benchmark::State& state) {
  MixSixteenVoices(state, false);
}
void BM_MixSixteenPitchedVoices(benchmark::State& state) {
  MixSixteenVoices(state, true);
}
BENCHMARK(BM_MixSixteenVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixSixteenPitchedVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::audio
