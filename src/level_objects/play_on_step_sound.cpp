/*
 * Alternates between sounding and silent calls through one flag, which starts on the sounding
 * side.
 */
#include "level_objects/play_on_step_sound.h"

#include "platform/audio/audio_source.h"
#include "presentation/sound_manager.h"

namespace lancer::level_objects {

void PlayOnStepSound::PlaySound() {
  if (Psound) {
    Psound = false;
    return;
  }
  const presentation::SoundManager* manager = presentation::SoundManager::instance.Get();
  audio::AudioSource* source = manager ? manager->SoundsAudiosource.Get() : nullptr;
  if (source && Soundclip) source->PlayOneShot(Soundclip);
  // Set even when the manager, source or clip was absent, so the alternation keeps step with the
  // events.
  Psound = true;
}

}  // namespace lancer::level_objects
