#pragma once
// A tiny additive synthesiser for the game's clips: enveloped tones with pitch sweeps, filtered noise and
// a finishing pass that keeps every clip under its peak limit and silent at both ends.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace lancer::content {

enum class Wave { kSine, kTriangle, kSoftSquare, kBell };

/// One note: a tone whose frequency glides from `hz` to `endHz` (0: no glide), with a linear attack, an
/// exponential decay of time constant `decay` seconds and a short release that ends it at silence.
struct Tone {
  float start = 0;  // seconds into the clip
  float duration = 0.1f;
  float hz = 440;
  float endHz = 0;
  float gain = 0.5f;
  Wave wave = Wave::kSine;
  float attack = 0.004f;
  float decay = 1e9f;  // seconds; huge: a held note
  float vibratoHz = 0;
  float vibratoDepth = 0;  // share of the frequency
};

/// Builds one clip. Deterministic: the noise comes from a seeded generator.
class Synth {
 public:
  Synth(float seconds, std::uint32_t seed);

  void Add(const Tone& tone);
  /// Noise through a one-pole low-pass at `cutoffHz` (high-passed instead when `highPass`), with the same
  /// attack and decay shape as a tone.
  void Noise(float start, float duration, float gain, float cutoffHz, float attack, float decay,
             bool highPass = false);
  /// Peak limited to `peakLimit`, 3 ms fades at both ends, named `name`.
  audio::ClipRef Finish(std::string name, float peakLimit);

  std::vector<float>& Samples() { return samples_; }

 private:
  /// The attack ramp and the release at the end; the decay is applied by the caller.
  float Envelope(float t, float duration, float attack) const;
  float NextNoise();

  std::vector<float> samples_;
  std::uint32_t state_;
};

/// Frequency of a note: MIDI number (69 = A4 = 440 Hz).
float NoteHz(int midi);

}  // namespace lancer::content
