#pragma once
// Footsteps from animation events: every other event makes a sound.

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace lancer::level_objects {

/// Plays on the world's GameSounds (PlayOneShotSound). Main thread only.
class PlayOnStepSound : public engine::Component {
 public:
  audio::ClipRef Soundclip;

  /// Plays `Soundclip` once on the first, third, fifth... call; the calls between play nothing.
  void PlaySound();

 private:
  bool Psound = false;
};

}  // namespace lancer::level_objects
