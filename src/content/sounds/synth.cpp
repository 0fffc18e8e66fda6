/*
 * Builds sound in a float buffer. Add mixes in pitched notes and Noise mixes in filtered noise,
 * both on top of what is already there, so layers can overlap. Each shapes its source with the
 * ramps from Envelope and a decay factor stepped once per sample. Finish then limits the peak,
 * fades both ends and gives the buffer away, so it has to be the last call. The noise state
 * carries on between Noise calls, so swapping two of them changes the sound.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lancer::content {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRelease = 0.006f;  // seconds every note takes to reach silence
constexpr float kEdgeFade = 0.003f;

float Oscillator(Wave wave, float phase) {
  const float s = std::sin(kTwoPi * phase);
  switch (wave) {
    case Wave::kSine:
      return s;
    case Wave::kTriangle: {
      const float p = phase - std::floor(phase);
      // Runs from -1 at phase 0 up to 1 at phase 0.5 and back, so it starts at its lowest point,
      // not at zero like the sine.
      return 1 - 4 * std::abs(p - 0.5f);
    }
    case Wave::kSoftSquare:
      // Dividing by tanh(3) brings the flattened sine back to a peak of 1.
      return std::tanh(3 * s) / std::tanh(3.0f);
    case Wave::kBell:
      // Inharmonic partials of a struck metal bar, the upper ones weaker.
      return 0.6f * s + 0.25f * std::sin(kTwoPi * phase * 2.76f) + 0.15f * std::sin(kTwoPi * phase * 5.40f);
  }
  return s;
}

}  // namespace

float NoteHz(int midi) {
  return 440.0f * std::exp2((static_cast<float>(midi) - 69) / 12.0f);
}

// A zero state would stay zero through the shifts and XORs, so seed 0 becomes 1.
Synth::Synth(float seconds, std::uint32_t seed)
    : samples_(static_cast<std::size_t>(seconds * audio::kSampleRate), 0.0f), state_(seed ? seed : 1) {}

float Synth::Envelope(float t, float duration, float attack) const {
  if (t < 0 || t >= duration) return 0;
  float level = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  const float left = duration - t;
  if (left < kRelease) level *= left / kRelease;
  return level;
}

float Synth::NextNoise() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

namespace {

// exp(-t / decay) and hz · (endHz / hz)^(t / duration) advance by one factor per sample: the same curves
// as the library calls per sample, which made the sounds most of a game's start-up.
double PerSample(double ratio, double seconds) {
  // Multiplying by this once per sample reaches `ratio` after `seconds`: a glide from 440 to 880
  // Hz passes about 622 Hz halfway. A time of 0 gives 1, so a decay of 0 means no decay.
  return seconds > 0 ? std::pow(ratio, 1.0 / (seconds * audio::kSampleRate)) : 1.0;
}

}  // namespace

void Synth::Add(const Tone& tone) {
  const auto first = static_cast<std::size_t>(std::max(0.0f, tone.start) * audio::kSampleRate);
  const auto count = static_cast<std::size_t>(tone.duration * audio::kSampleRate);
  const float endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
  // Exponential glide: equal musical steps per second.
  const double glide = PerSample(static_cast<double>(endHz) / tone.hz, tone.duration);
  const double fall = PerSample(std::exp(-1.0), tone.decay);
  double hzNow = tone.hz;
  double decayed = 1;
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / audio::kSampleRate;
    float hz = static_cast<float>(hzNow);
    if (tone.vibratoHz > 0) hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    // Phase is summed step by step because the frequency changes; hz times t would make the wave
    // jump.
    phase += hz / audio::kSampleRate;
    samples_[first + i] += tone.gain * Envelope(t, tone.duration, tone.attack) * static_cast<float>(decayed) *
                           Oscillator(tone.wave, static_cast<float>(phase - std::floor(phase)));
    hzNow *= glide;
    decayed *= fall;
  }
}

void Synth::Noise(float start, float duration, float gain, float cutoffHz, float attack, float decay,
                  bool highPass) {
  const auto first = static_cast<std::size_t>(std::max(0.0f, start) * audio::kSampleRate);
  const auto count = static_cast<std::size_t>(duration * audio::kSampleRate);
  const float alpha = 1 - std::exp(-kTwoPi * cutoffHz / audio::kSampleRate);
  const double fall = PerSample(std::exp(-1.0), decay);
  double decayed = 1;
  float low = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / audio::kSampleRate;
    const float white = NextNoise();
    low += alpha * (white - low);
    const float filtered = highPass ? white - low : low;
    samples_[first + i] += gain * Envelope(t, duration, attack) * static_cast<float>(decayed) * filtered;
    decayed *= fall;
  }
}

audio::ClipRef Synth::Finish(std::string name, float peakLimit) {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  // Quieter clips keep their level; they are not raised to the limit.
  if (peak > peakLimit) {
    const float scale = peakLimit / peak;
    for (float& s : samples_) s *= scale;
  }
  // Half the clip at most, so the two ramps never overlap; an empty clip gives 0 and skips the
  // loop.
  const auto fade = std::min(samples_.size() / 2, static_cast<std::size_t>(kEdgeFade * audio::kSampleRate));
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    samples_[i] *= g;
    samples_[samples_.size() - 1 - i] *= g;
  }
  return audio::AudioClip::Make(std::move(name), std::move(samples_));
}

}  // namespace lancer::content
