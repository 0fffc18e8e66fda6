#pragma once
// A sound clip: mono float samples at the engine's one sample rate, shared by every source playing it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lancer::audio {

/// Samples of every clip and of the mix, per second.
inline constexpr int kSampleRate = 48000;

/// Immutable once made; hold it as `std::shared_ptr<const AudioClip>` (any thread may read it).
struct AudioClip {
  std::string name;
  std::vector<float> samples;  // mono, full scale is ±1

  int Frames() const { return static_cast<int>(samples.size()); }
  /// Length in seconds.
  float Length() const { return static_cast<float>(samples.size()) / kSampleRate; }

  static std::shared_ptr<const AudioClip> Make(std::string clipName, std::vector<float> pcm) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(clipName), std::move(pcm)});
  }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace lancer::audio
