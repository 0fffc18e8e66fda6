#pragma once
// A mixer asset: a tree of groups whose volumes are exposed parameters in decibels.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lancer::audio {

class AudioMixer;

/// Decibels at or below which a gain is exactly zero.
inline constexpr float kSilenceDb = -80.0f;
/// Linear gain of a level in decibels: 10^(dB/20), and exactly 0 at kSilenceDb or below.
float DbToGain(float db);

/// One group of a mixer. Owned by its mixer; a source holds it through a shared pointer that keeps the
/// mixer alive. Main thread only.
class AudioMixerGroup {
 public:
  const std::string& Name() const { return name_; }
  AudioMixer& Mixer() const { return *mixer_; }
  AudioMixerGroup* Parent() const { return parent_; }
  /// Linear gain of this group times every ancestor's, from their volume parameters.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::string name_;
  std::string volumeParameter_;  // empty: unity gain
};

/// Create with AudioMixer::Create; it starts with a "Master" group. Main thread only.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& Name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> Master() { return Group(*groups_.front()); }
  /// A new group under `parent` (nullptr: under Master).
  std::shared_ptr<AudioMixerGroup> CreateGroup(std::string name, AudioMixerGroup* parent = nullptr);
  /// First group with this name, or nullptr.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);

  /// Exposes the volume of `group` as the parameter `name`, starting at `defaultDb`.
  void ExposeVolume(AudioMixerGroup& group, std::string name, float defaultDb = 0);
  /// Sets an exposed parameter in decibels; false (and a warning) for an unknown name. Values below
  /// kSilenceDb are kept as kSilenceDb.
  bool SetFloat(std::string_view name, float db);
  /// Reads an exposed parameter into `db`; false for an unknown name.
  bool GetFloat(std::string_view name, float& db) const;
  /// Puts an exposed parameter back to its default.
  bool ClearFloat(std::string_view name);

 private:
  friend class AudioMixerGroup;
  struct Parameter {
    float value;
    float defaultValue;
  };
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  std::shared_ptr<AudioMixerGroup> Group(AudioMixerGroup& group) {
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), &group);
  }
  float ParameterGain(const std::string& name) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace lancer::audio
