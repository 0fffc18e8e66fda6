#pragma once
// The world's software mixer: every live AudioSource summed through its mixer group and the listener's
// volume into a float buffer on demand, plus the record of every sound started.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::audio {

class AudioSource;

/// One Play or PlayOneShot, as a headless runner reads it.
struct StartedSound {
  std::string clip;
  std::string object;  // name of the source's scene object
  double gameTime = 0;
  double realTime = 0;
};

/// Created on first use through AudioSystem::Of(world). The desktop front end calls Mix from its audio
/// callback's hand-over on the main thread; headless runs either call Mix themselves or turn on
/// SetAutoMix, which mixes each frame's real time at the end of the frame. Main thread only.
class AudioSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kAudio;

  explicit AudioSystem(engine::World& world) : world_(world) {}
  static AudioSystem& Of(engine::World& world) { return world.GetSystem<AudioSystem>(); }

  /// Overwrites `out` with the next `frames` frames of the mix (`channels` 1: mono, 2: the same signal
  /// interleaved on both), advancing every voice. While the listener is paused it writes silence and
  /// holds every voice. Samples are not clipped here.
  void Mix(float* out, int frames, int channels = 1);

  // ---- The listener: global volume and pause ----
  float ListenerVolume() const { return listenerVolume_; }
  /// Linear gain on the whole mix, clamped to 0..1.
  void SetListenerVolume(float volume);
  bool ListenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

  // ---- What was played ----
  const std::vector<StartedSound>& Started() const { return started_; }
  void ClearStarted() { started_.clear(); }

  // ---- Headless mixing ----
  /// When on, each frame's real time (rounded to whole frames, the remainder carried) is mixed at the end
  /// of the frame into LastFrameMix(), so voices end as they would on a device.
  void SetAutoMix(bool on) { autoMix_ = on; }
  /// Mono samples mixed in the last frame while auto-mix was on.
  const std::vector<float>& LastFrameMix() const { return lastFrame_; }
  /// Largest absolute sample mixed by auto-mix since the last ClearStarted or start.
  float PeakSinceStart() const { return peak_; }

  void EndOfFrame() override;

  // Used by AudioSource.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void NoteStarted(const AudioSource& source, const AudioClip& clip);

 private:
  engine::World& world_;
  std::vector<engine::Ref<AudioSource>> sources_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  std::vector<StartedSound> started_;
  bool autoMix_ = false;
  double carriedFrames_ = 0;
  std::vector<float> lastFrame_;
  float peak_ = 0;
  std::vector<float> scratch_;
};

}  // namespace lancer::audio
