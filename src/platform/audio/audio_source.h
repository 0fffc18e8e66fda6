#pragma once
// A sound source on a scene object: one main voice for its clip plus any number of overlapping one-shots,
// routed to a mixer group. The world's AudioSystem mixes every live source.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/component.h"

namespace lancer::audio {

/// Plays only while live (enabled on an active object); disabling it stops every voice. Playback
/// advances as the AudioSystem mixes. Main thread only.
class AudioSource : public engine::Component {
 public:
  ClipRef clip;
  bool loop = false;
  /// Linear gain of the source, 0..1.
  float volume = 1;
  /// Playback speed; 1 plays the clip as recorded, 2 an octave higher and twice as fast.
  float pitch = 1;
  /// A muted source keeps playing silently.
  bool mute = false;
  /// Where the source is mixed; none: straight to the listener at unity gain.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  /// Starts `clip` from its beginning (restarting it if it plays). Refused when not live or without clip.
  void Play();
  /// Stops the main voice and every one-shot.
  void Stop();
  /// Holds the main voice where it is; Play starts over, UnPause goes on.
  void Pause();
  void UnPause();
  /// The main voice is playing (paused counts as not playing).
  bool isPlaying() const { return playing_ && !paused_; }
  /// Seconds into the main voice's clip.
  float time() const { return static_cast<float>(position_ / kSampleRate); }

  /// Plays `oneShot` once at `volumeScale` × volume, over whatever this source already plays.
  void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
  /// One-shots still sounding.
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  /// Adds `frames` samples of this source (all voices, at the given extra gain) to `out`, advancing
  /// playback. Called by the AudioSystem.
  void MixInto(float* out, int frames, float gain);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    ClipRef clip;
    double position = 0;
    float gain = 1;
  };
  /// Adds one voice; false once a non-looping voice has run out.
  static bool MixVoice(const AudioClip& source, double& position, float step, bool looping, float gain,
                       float* out, int frames);

  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;  // in source frames
  ClipRef playingClip_;
  std::vector<Voice> oneShots_;
};

}  // namespace lancer::audio
