/*
 * Alternates sound and silence by flipping one flag on each call.
 */
#include "level_objects/play_on_step_sound.h"

#include "game_core/game_feedback.h"

namespace lancer::level_objects {

void PlayOnStepSound::PlaySound() {
  if (Psound) {
    Psound = false;
    return;
  }
  if (game_core::GameSounds* sounds = game_core::GameFeedback::Of(GetWorld()).Sounds())
    sounds->PlayOneShotSound(Soundclip);
  // Set even when no sound service exists, so the alternation continues.
  Psound = true;
}

}  // namespace lancer::level_objects
