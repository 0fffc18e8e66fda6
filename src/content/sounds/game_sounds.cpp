#include "content/sounds/game_sounds.h"

#include <array>

#include "content/sounds/synth.h"

namespace lancer::content {
namespace {

using audio::ClipRef;

ClipRef Click() {
  Synth s(0.06f, 1);
  s.Add({0, 0.05f, 1800, 1500, 0.6f, Wave::kSine, 0.001f, 0.012f});
  s.Noise(0, 0.02f, 0.15f, 6000, 0.001f, 0.005f);
  return s.Finish("ClickSound", kClipPeak);
}

// A soft pop and squelch: the standard kill.
ClipRef Kill() {
  Synth s(0.3f, 2);
  s.Add({0, 0.22f, 620, 180, 0.7f, Wave::kTriangle, 0.002f, 0.08f});
  s.Noise(0, 0.12f, 0.35f, 1500, 0.002f, 0.04f);
  return s.Finish("KillSound", kClipPeak);
}

// A whoosh of flame: low-passed noise swelling and fading, over a warm low tone.
ClipRef Fire(const char* name, float seconds, std::uint32_t seed) {
  Synth s(seconds, seed);
  s.Noise(0, seconds, 0.8f, 900, seconds * 0.25f, seconds * 0.35f);
  s.Noise(0, seconds * 0.6f, 0.25f, 3000, 0.01f, seconds * 0.15f, true);
  s.Add({0, seconds, 140, 90, 0.35f, Wave::kSine, 0.02f, seconds * 0.5f});
  return s.Finish(name, kClipPeak);
}

// A zap: a falling buzz with crackles scattered over it.
ClipRef Lightning(const char* name, float seconds, std::uint32_t seed) {
  Synth s(seconds, seed);
  s.Add({0, seconds, 1600, 220, 0.4f, Wave::kSoftSquare, 0.002f, seconds * 0.4f, 38, 0.04f});
  for (int i = 0; i < 7; ++i) {
    const float at = seconds * 0.8f * static_cast<float>((i * 37 + static_cast<int>(seed)) % 11) / 11.0f;
    s.Noise(at, 0.025f, 0.45f, 2500, 0.001f, 0.008f, true);
  }
  return s.Finish(name, kClipPeak);
}

ClipRef Metal() {
  Synth s(0.55f, 5);
  s.Add({0, 0.55f, 880, 0, 0.6f, Wave::kBell, 0.001f, 0.16f});
  s.Add({0, 0.35f, 1320, 0, 0.2f, Wave::kBell, 0.001f, 0.08f});
  return s.Finish("MattleSound", kClipPeak);
}

ClipRef WallHit() {
  Synth s(0.2f, 6);
  s.Add({0, 0.18f, 110, 55, 0.8f, Wave::kSine, 0.001f, 0.05f});
  s.Noise(0, 0.06f, 0.4f, 700, 0.001f, 0.015f);
  return s.Finish("WallHitSound", kClipPeak);
}

ClipRef Mirror() {
  Synth s(0.4f, 7);
  s.Add({0, 0.4f, 1760, 0, 0.45f, Wave::kSine, 0.001f, 0.1f});
  s.Add({0, 0.3f, 2637, 0, 0.25f, Wave::kSine, 0.001f, 0.07f});
  s.Add({0, 0.2f, 3520, 0, 0.12f, Wave::kSine, 0.001f, 0.04f});
  return s.Finish("MirrorSound", kClipPeak);
}

// A gentle rubber-band stretch, played while aiming: quiet and short, so repeats do not tire.
ClipRef Elastic() {
  Synth s(0.18f, 8);
  s.Add({0, 0.18f, 260, 340, 0.5f, Wave::kTriangle, 0.01f, 0.08f, 22, 0.05f});
  return s.Finish("ElasticSound", kClipPeak * 0.7f);
}

ClipRef Shatter() {
  Synth s(0.6f, 9);
  s.Noise(0, 0.35f, 0.5f, 4000, 0.001f, 0.08f, true);
  const std::array<int, 8> notes{96, 100, 91, 103, 98, 94, 101, 105};
  for (std::size_t i = 0; i < notes.size(); ++i)
    s.Add({0.03f * static_cast<float>(i), 0.25f, NoteHz(notes[i]), 0, 0.18f, Wave::kSine, 0.001f, 0.05f});
  return s.Finish("MirrorBreakSound", kClipPeak);
}

// Planks giving way: a dull thump, a burst of splintering noise and a few late cracks as pieces land.
ClipRef WoodBreak() {
  Synth s(0.55f, 19);
  s.Add({0, 0.2f, 150, 70, 0.7f, Wave::kSine, 0.001f, 0.06f});
  s.Noise(0, 0.3f, 0.55f, 1800, 0.001f, 0.07f);
  const std::array<float, 5> cracks{0.04f, 0.11f, 0.19f, 0.3f, 0.42f};
  for (std::size_t i = 0; i < cracks.size(); ++i)
    s.Noise(cracks[i], 0.03f, 0.35f - 0.05f * static_cast<float>(i), 3500, 0.001f, 0.01f, true);
  return s.Finish("WoodBreakSound", kClipPeak);
}

// Ice splitting: a cold, bright crack over short glassy ringing, lower and drier than a mirror's shatter.
ClipRef IceBreak() {
  Synth s(0.5f, 20);
  s.Noise(0, 0.05f, 0.6f, 5000, 0.0005f, 0.012f, true);
  s.Noise(0.02f, 0.3f, 0.3f, 2500, 0.002f, 0.06f, true);
  const std::array<int, 5> notes{86, 93, 89, 96, 91};
  for (std::size_t i = 0; i < notes.size(); ++i)
    s.Add({0.02f + 0.025f * static_cast<float>(i), 0.2f, NoteHz(notes[i]), NoteHz(notes[i]) * 0.97f, 0.16f,
           Wave::kBell, 0.001f, 0.04f});
  return s.Finish("IceBreakSound", kClipPeak);
}

// A fan wrecking: a metallic clank of inharmonic partials, a rattle, and the motor winding down.
ClipRef FanBreak() {
  Synth s(0.7f, 21);
  for (float hz : {310.0f, 527.0f, 893.0f}) s.Add({0, 0.45f, hz, 0, 0.3f, Wave::kBell, 0.001f, 0.12f});
  s.Noise(0, 0.15f, 0.35f, 2200, 0.001f, 0.04f);
  s.Add({0.02f, 0.65f, 240, 60, 0.22f, Wave::kSoftSquare, 0.01f, 0.3f});
  return s.Finish("FanBreakSound", kClipPeak);
}

ClipRef MultiPick() {
  Synth s(0.4f, 10);
  const std::array<int, 3> notes{84, 88, 91};  // C6 E6 G6
  for (std::size_t i = 0; i < notes.size(); ++i)
    s.Add({0.06f * static_cast<float>(i), 0.2f, NoteHz(notes[i]), 0, 0.45f, Wave::kTriangle, 0.002f, 0.07f});
  return s.Finish("MultiPickSound", kClipPeak);
}

ClipRef Scare() {
  Synth s(0.25f, 11);
  s.Add({0, 0.22f, 420, 880, 0.45f, Wave::kSoftSquare, 0.005f, 0.1f, 18, 0.03f});
  return s.Finish("EnemyScareSound", kClipPeak);
}

ClipRef PlayerDead() {
  Synth s(0.7f, 12);
  s.Add({0, 0.65f, 520, 110, 0.6f, Wave::kTriangle, 0.004f, 0.3f, 7, 0.02f});
  s.Noise(0, 0.1f, 0.2f, 1200, 0.002f, 0.03f);
  return s.Finish("PlayerDeadSound", kClipPeak);
}

ClipRef AiDead() {
  Synth s(0.55f, 13);
  const std::array<int, 3> notes{67, 64, 60};  // G4 E4 C4
  for (std::size_t i = 0; i < notes.size(); ++i)
    s.Add({0.12f * static_cast<float>(i), 0.2f, NoteHz(notes[i]), 0, 0.5f, Wave::kTriangle, 0.004f, 0.1f});
  return s.Finish("AIDeadSound", kClipPeak);
}

// Two sagging notes: the gentle "oh no".
ClipRef Failed() {
  Synth s(0.9f, 14);
  s.Add({0, 0.35f, NoteHz(62), NoteHz(61), 0.5f, Wave::kTriangle, 0.01f, 0.4f, 5, 0.01f});
  s.Add({0.38f, 0.5f, NoteHz(58), NoteHz(56), 0.5f, Wave::kTriangle, 0.01f, 0.4f, 5, 0.015f});
  return s.Finish("FailedSound", kClipPeak);
}

ClipRef Success() {
  Synth s(1.0f, 15);
  const std::array<int, 4> notes{72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const float at = 0.08f * static_cast<float>(i);
    s.Add({at, 1.0f - at, NoteHz(notes[i]), 0, 0.3f, Wave::kTriangle, 0.003f, 0.35f});
    s.Add({at, 0.5f - at * 0.5f, NoteHz(notes[i] + 12), 0, 0.06f, Wave::kSine, 0.003f, 0.15f});
  }
  return s.Finish("SuccessSound", kClipPeak);
}

// Four bars at 120 beats a minute over C – Am – F – G: soft pads, a plucked bass and a pentatonic tune.
// Every note ends inside the loop, so the end runs into the start without a seam.
ClipRef Music() {
  constexpr float kBeat = 0.5f;
  constexpr float kBar = 4 * kBeat;
  Synth s(4 * kBar, 16);
  const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  const std::array<int, 4> bass{36, 33, 29, 31};
  // Melody: one note per beat (0: rest), pentatonic over each chord.
  const std::array<int, 16> tune{76, 79, 81, 79, 76, 72, 74, 0, 72, 74, 76, 72, 74, 71, 67, 0};
  for (int bar = 0; bar < 4; ++bar) {
    const float at = static_cast<float>(bar) * kBar;
    for (int note : chords[static_cast<std::size_t>(bar)])
      s.Add({at, kBar - 0.02f, NoteHz(note), 0, 0.07f, Wave::kTriangle, 0.15f, 3.0f});
    for (int beat = 0; beat < 4; beat += 2)
      s.Add({at + beat * kBeat, 2 * kBeat - 0.02f, NoteHz(bass[static_cast<std::size_t>(bar)]), 0, 0.3f,
             Wave::kSine, 0.005f, 0.35f});
  }
  for (std::size_t beat = 0; beat < tune.size(); ++beat) {
    if (tune[beat] == 0) continue;
    s.Add({static_cast<float>(beat) * kBeat, kBeat - 0.02f, NoteHz(tune[beat]), 0, 0.16f, Wave::kSine, 0.004f,
           0.18f});
  }
  return s.Finish("MenuMusic", kClipPeak * 0.85f);
}

}  // namespace

GameSounds GameSounds::Synthesize() {
  GameSounds sounds;
  sounds.ClickSound = Click();
  sounds.KillSound = Kill();
  sounds.KillFireSound = Fire("KillFireSound", 0.7f, 3);
  sounds.KillByFireSound = Fire("KillByFireSound", 0.45f, 4);
  sounds.KillLightiningSound = Lightning("KillLightiningSound", 0.5f, 17);
  sounds.KillByLightiningSound = Lightning("KillByLightiningSound", 0.3f, 18);
  sounds.MattleSound = Metal();
  sounds.WallHitSound = WallHit();
  sounds.MirrorSound = Mirror();
  sounds.ElasticSound = Elastic();
  sounds.MirrorBreakSound = Shatter();
  sounds.MultiPickSound = MultiPick();
  sounds.WoodBreakSound = WoodBreak();
  sounds.IceBreakSound = IceBreak();
  sounds.FanBreakSound = FanBreak();
  sounds.EnemyScareSound = Scare();
  sounds.PlayerDeadSound = PlayerDead();
  sounds.AIDeadSound = AiDead();
  sounds.FailedSound = Failed();
  sounds.SuccessSound = Success();
  sounds.MenuMusic = Music();
  return sounds;
}

std::vector<audio::ClipRef> GameSounds::All() const {
  return {ClickSound,      KillSound,           KillFireSound,
          KillByFireSound, KillLightiningSound, KillByLightiningSound,
          MattleSound,     WallHitSound,        MirrorSound,
          ElasticSound,    MirrorBreakSound,    MultiPickSound,
          EnemyScareSound, PlayerDeadSound,     AIDeadSound,
          FailedSound,     SuccessSound,        WoodBreakSound,
          IceBreakSound,   FanBreakSound,       MenuMusic};
}

}  // namespace lancer::content
