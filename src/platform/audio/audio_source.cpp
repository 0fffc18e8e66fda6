/*
 * Plays one main voice and a list of one-shots by adding their samples into a buffer the
 * AudioSystem supplies. Enabling registers the source there and disabling stops and unregisters
 * it. Play and PlayOneShot merely set up state; positions move forward in MixInto, which hands
 * each voice to MixVoice and drops those that report their end.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::audio {

void AudioSource::OnEnable() { AudioSystem::Of(GetWorld()).Register(*this); }

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Of(GetWorld()).Unregister(*this);
}

void AudioSource::Play() {
  if (!clip) {
    log::Warning("AudioSource on " + GetGameObject().Name() + ": Play without a clip");
    return;
  }
  if (!IsActiveAndEnabled()) {
    log::Warning("AudioSource on " + GetGameObject().Name() + ": Play on an inactive source");
    return;
  }
  // The voice keeps its own reference, so assigning another clip to the public field does not
  // affect what is already sounding.
  playingClip_ = clip;
  position_ = 0;
  playing_ = true;
  paused_ = false;
  AudioSystem::Of(GetWorld()).NoteStarted(*this, *clip);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  playingClip_.reset();
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
  if (!oneShot || !IsActiveAndEnabled()) {
    log::Warning("AudioSource on " + GetGameObject().Name() + ": PlayOneShot refused (no clip or inactive)");
    return;
  }
  oneShots_.push_back(Voice{oneShot, 0, volumeScale});
  AudioSystem::Of(GetWorld()).NoteStarted(*this, *oneShot);
}

bool AudioSource::MixVoice(const AudioClip& source, double& position, float step, bool looping, float gain,
                           float* out, int frames) {
  const int length = source.Frames();
  // Besides having nothing to add, an empty looping clip would keep the loop below from ever
  // advancing.
  if (length == 0) return false;
  const float* pcm = source.samples.data();
  int done = 0;
  // A pitch change can leave a fractional position, which needs interpolation even at step 1.
  if (step == 1.0f && position == std::floor(position)) {
    // Common case: no resampling, so whole runs are plain multiply-adds the compiler vectorises.
    auto at = static_cast<int>(position);
    while (done < frames) {
      // A run ends at the buffer's or the clip's end, whichever is nearer. With 1000 frames wanted
      // and 100 left in a looping clip, it adds 100, then goes on from sample 0.
      const int run = std::min(frames - done, length - at);
      float* dst = out + done;
      const float* src = pcm + at;
      for (int i = 0; i < run; ++i) dst[i] += src[i] * gain;
      done += run;
      at += run;
      if (at >= length) {
        if (!looping) {
          position = length;
          return false;
        }
        at = 0;
      }
    }
    position = at;
    return true;
  }
  for (; done < frames; ++done) {
    if (position >= length) {
      if (!looping) return false;
      // Keeps the overshoot so the loop stays in time: position 101.5 in a 100-sample clip becomes
      // 1.5.
      position = std::fmod(position, length);
    }
    const auto index = static_cast<int>(position);
    const float frac = static_cast<float>(position - index);
    // The neighbour of the last sample is the first one when looping, otherwise the last itself,
    // so nothing past the end is read.
    const int next = index + 1 < length ? index + 1 : (looping ? 0 : index);
    out[done] += (pcm[index] + (pcm[next] - pcm[index]) * frac) * gain;
    position += step;
  }
  if (position >= length && !looping) return false;
  return true;
}

void AudioSource::MixInto(float* out, int frames, float gain) {
  // Muting just zeroes the gain; voices still run through MixVoice and advance.
  const float sourceGain = mute ? 0.0f : gain * std::clamp(volume, 0.0f, 1.0f);
  const float step = std::max(pitch, 0.0f);
  // A pitch of zero or below holds every voice, and a pause holds the one-shots too.
  if (step == 0 || paused_) return;
  if (playing_ && !paused_ && playingClip_) {
    if (!MixVoice(*playingClip_, position_, step, loop, sourceGain, out, frames)) {
      playing_ = false;
      position_ = 0;
      playingClip_.reset();
    }
  }
  for (Voice& voice : oneShots_) {
    if (!MixVoice(*voice.clip, voice.position, step, false, sourceGain * voice.gain, out, frames))
      voice.clip.reset();
  }
  // Finished voices were only emptied above, so the list is not altered while being walked.
  std::erase_if(oneShots_, [](const Voice& voice) { return !voice.clip; });
}

}  // namespace lancer::audio
