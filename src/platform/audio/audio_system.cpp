/*
 * Mixes the registered sources into one mono buffer and copies it to both sides for stereo. Mix
 * fills a caller's buffer; with auto-mix on, EndOfFrame calls it for as many samples as the
 * frame's unscaled time covers and tracks the peak. Each mix advances playback of the sources it
 * visits.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"

namespace lancer::audio {

void AudioSystem::Mix(float* out, int frames, int channels) {
  if (frames <= 0) return;
  channels = std::clamp(channels, 1, 2);
  float* mono = out;
  if (channels != 1) {
    // Sources add to the buffer, so it must start at zero.
    scratch_.assign(static_cast<std::size_t>(frames), 0.0f);
    mono = scratch_.data();
  } else {
    std::fill(out, out + frames, 0.0f);
  }
  // While the listener is paused the output is silence and no source advances.
  if (!listenerPaused_) {
    // A source may be destroyed between mixes; its Ref then reads as none.
    std::erase_if(sources_, [](const engine::Ref<AudioSource>& source) { return !source; });
    for (const engine::Ref<AudioSource>& ref : sources_) {
      AudioSource& source = *ref;
      const float groupGain = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->Gain() : 1.0f;
      source.MixInto(mono, frames, groupGain * listenerVolume_);
    }
  }
  if (channels != 1) {
    for (int i = 0; i < frames; ++i) {
      out[2 * i] = mono[i];
      out[2 * i + 1] = mono[i];
    }
  }
}

void AudioSystem::SetListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::EndOfFrame() {
  if (!autoMix_) return;
  // The fraction of a sample is carried over so no time is lost: 1/144 s is 333.33 samples, so 333
  // are mixed and 0.33 is kept.
  carriedFrames_ += static_cast<double>(world_.GetTime().UnscaledDeltaTime()) * kSampleRate;
  const auto frames = static_cast<int>(std::floor(carriedFrames_));
  carriedFrames_ -= frames;
  lastFrame_.resize(static_cast<std::size_t>(std::max(frames, 0)));
  Mix(lastFrame_.data(), frames);
  for (float sample : lastFrame_) peak_ = std::max(peak_, std::abs(sample));
}

void AudioSystem::Register(AudioSource& source) {
  // A source listed twice would be mixed twice per block and run ahead.
  if (std::find(sources_.begin(), sources_.end(), engine::Ref<AudioSource>(source)) == sources_.end())
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, engine::Ref<AudioSource>(source));
}

void AudioSystem::NoteStarted(const AudioSource& source, const AudioClip& clip) {
  const engine::Time& time = world_.GetTime();
  // Sources call this after their checks, so refused plays leave no entry while muted ones do.
  started_.push_back(StartedSound{clip.name, source.GetGameObject().Name(), time.GameTime(), time.RealTime()});
}

}  // namespace lancer::audio
