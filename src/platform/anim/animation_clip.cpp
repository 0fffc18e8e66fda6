/*
 * Turns keyframes into a pose for one moment. LocalTime first maps elapsed play time into the
 * clip, then Sample evaluates each channel of a curve on its own through Segment, which finds the
 * pair of keys around that time. Nothing here keeps state.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace lancer::anim {
namespace {

// Index of the last key at or before `t` and the share of the way to the next one.
template <class Key>
std::pair<std::size_t, float> Segment(const std::vector<Key>& keys, float t, Interpolation interpolation) {
  // Needs at least one key; Sample checks for that before it gets here.
  if (t <= keys.front().time) return {0, 0.0f};
  if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
  // First key strictly later than t. With keys at 0, 1 and 3 and t 1.5 it is the third, so index
  // is 1 and share is 0.5 / 2 = 0.25. The checks above ensure a key on both sides.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float value, const Key& key) { return value < key.time; });
  const auto index = static_cast<std::size_t>(next - keys.begin()) - 1;
  const float span = keys[index + 1].time - keys[index].time;
  float share = span > 0 ? (t - keys[index].time) / span : 1.0f;
  // Smoothstep: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay put.
  if (interpolation == Interpolation::kSmooth) share = share * share * (3 - 2 * share);
  return {index, share};
}

glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, float t, Interpolation interpolation) {
  const auto [index, share] = Segment(keys, t, interpolation);
  // On the last key there is no next one to blend with.
  if (index + 1 >= keys.size()) return keys[index].value;
  return glm::mix(keys[index].value, keys[index + 1].value, share);
}

glm::quat SampleQuat(const std::vector<QuatKey>& keys, float t, Interpolation interpolation) {
  const auto [index, share] = Segment(keys, t, interpolation);
  if (index + 1 >= keys.size()) return keys[index].value;
  return glm::slerp(keys[index].value, keys[index + 1].value, share);
}

}  // namespace

BonePose AnimationClip::Sample(const BoneCurve& curve, float seconds) {
  BonePose pose;
  if (!curve.position.empty()) {
    pose.hasPosition = true;
    pose.position = SampleVec3(curve.position, seconds, curve.interpolation);
  }
  if (!curve.rotation.empty()) {
    pose.hasRotation = true;
    pose.rotation = SampleQuat(curve.rotation, seconds, curve.interpolation);
  }
  if (!curve.scale.empty()) {
    pose.hasScale = true;
    pose.scale = SampleVec3(curve.scale, seconds, curve.interpolation);
  }
  return pose;
}

float AnimationClip::LocalTime(float elapsed) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(elapsed, 0.0f, length);
  // With length 2, elapsed 5 gives 1. fmod keeps the sign, so -0.5 stays negative and is lifted to
  // 1.5 below.
  const float wrapped = std::fmod(elapsed, length);
  return wrapped < 0 ? wrapped + length : wrapped;
}

}  // namespace lancer::anim
