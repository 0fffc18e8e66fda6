#pragma once
// The game's sound clips, synthesised by code at start: one per sound of the game, plus the looping menu
// music. Each clip is named after its field.

#include <vector>

#include "platform/audio/audio_clip.h"

namespace lancer::content {

/// Highest sample any clip reaches: −3 dBFS, leaving headroom under the −1 dBFS ceiling for the mix.
inline constexpr float kClipPeak = 0.7079f;

/// Immutable after Synthesize; share the clips freely (any thread may read them).
struct GameSounds {
  audio::ClipRef ClickSound;
  audio::ClipRef KillSound;
  audio::ClipRef KillFireSound;
  audio::ClipRef KillByFireSound;
  audio::ClipRef KillLightiningSound;
  audio::ClipRef KillByLightiningSound;
  audio::ClipRef MattleSound;
  audio::ClipRef WallHitSound;
  audio::ClipRef MirrorSound;
  audio::ClipRef ElasticSound;
  audio::ClipRef MirrorBreakSound;
  audio::ClipRef MultiPickSound;
  audio::ClipRef EnemyScareSound;
  audio::ClipRef PlayerDeadSound;
  audio::ClipRef AIDeadSound;
  audio::ClipRef FailedSound;
  audio::ClipRef SuccessSound;
  /// The break sounds the hazards carry: a crate, an ice block, a fan.
  audio::ClipRef WoodBreakSound;
  audio::ClipRef IceBreakSound;
  audio::ClipRef FanBreakSound;
  /// An eight-second loop (two seconds a bar) that repeats without a seam; play it with loop on.
  audio::ClipRef MenuMusic;

  /// Builds every clip; deterministic, about a tenth of a second of work.
  static GameSounds Synthesize();
  /// Every clip, in the order of the fields.
  std::vector<audio::ClipRef> All() const;
};

}  // namespace lancer::content
