/*
 * Computes the gain of mixer groups from named decibel parameters. A group stores just the name of
 * its parameter, and the mixer's map holds the value, so a SetFloat is picked up the next time
 * Gain() walks from a group to the root. Group handles share ownership of the whole mixer, which
 * keeps the raw parent and mixer pointers valid.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace lancer::audio {

float DbToGain(float db) {
  // The formula alone would still give 0.0001 at -80 dB; the cut makes it true silence.
  if (db <= kSilenceDb) return 0;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::Gain() const {
  float gain = 1;
  // Multiplying gains adds decibels: a group at -20 dB under a Master at -20 dB yields 0.1 * 0.1 =
  // 0.01.
  for (const AudioMixerGroup* group = this; group; group = group->parent_) {
    if (!group->volumeParameter_.empty()) gain *= mixer_->ParameterGain(group->volumeParameter_);
  }
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  auto master = std::make_unique<AudioMixerGroup>();
  master->mixer_ = mixer.get();
  master->name_ = "Master";
  // Master has to be the first entry: CreateGroup takes the front as its default parent.
  mixer->groups_.push_back(std::move(master));
  return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(std::string name, AudioMixerGroup* parent) {
  auto group = std::make_unique<AudioMixerGroup>();
  group->mixer_ = this;
  group->parent_ = parent ? parent : groups_.front().get();
  group->name_ = std::move(name);
  groups_.push_back(std::move(group));
  return Group(*groups_.back());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (auto& group : groups_) {
    if (group->name_ == name) return Group(*group);
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(AudioMixerGroup& group, std::string name, float defaultDb) {
  // The name is copied here because it is moved into the map below. Groups exposed under one name
  // share the parameter, and the latest default replaces its value.
  group.volumeParameter_ = name;
  const float value = std::max(defaultDb, kSilenceDb);
  parameters_[std::move(name)] = Parameter{value, value};
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
  auto found = parameters_.find(name);
  if (found == parameters_.end()) {
    log::Warning("AudioMixer " + name_ + ": no exposed parameter \"" + std::string(name) + "\"");
    return false;
  }
  // NaN and infinities leave the old value in place, yet the call still returns true.
  found->second.value = std::isfinite(db) ? std::max(db, kSilenceDb) : found->second.value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
  auto found = parameters_.find(name);
  if (found == parameters_.end()) return false;
  db = found->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto found = parameters_.find(name);
  if (found == parameters_.end()) return false;
  found->second.value = found->second.defaultValue;
  return true;
}

float AudioMixer::ParameterGain(const std::string& name) const {
  auto found = parameters_.find(name);
  return found == parameters_.end() ? 1.0f : DbToGain(found->second.value);
}

}  // namespace lancer::audio
