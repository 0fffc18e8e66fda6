#pragma once
// Keyframed local placements of named child objects: what an animator state plays.

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lancer::anim {

/// How values move between two keys: straight, or easing out of one key and into the next.
enum class Interpolation { kLinear, kSmooth };

struct Vec3Key {
  float time = 0;  // seconds from the clip's start
  glm::vec3 value{0, 0, 0};
};

struct QuatKey {
  float time = 0;
  glm::quat value{1, 0, 0, 0};
};

/// The keys of one object. Each channel may be empty (the object keeps that part of its placement).
/// Keys must be in ascending time; before the first and after the last key the end value holds.
struct BoneCurve {
  /// Path from the animator's object by child names ("Hip/Torso/Head"); empty for the object itself.
  std::string path;
  std::vector<Vec3Key> position;
  std::vector<QuatKey> rotation;
  std::vector<Vec3Key> scale;
  Interpolation interpolation = Interpolation::kLinear;
};

/// A sampled placement; a channel that the curve lacks is absent.
struct BonePose {
  bool hasPosition = false;
  bool hasRotation = false;
  bool hasScale = false;
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1, 1, 1};
};

/// An immutable asset, shared by every animator that plays it: hold as shared_ptr<const AnimationClip>.
struct AnimationClip {
  std::string name;
  /// Seconds of one play-through; 0 makes a still pose.
  float length = 1;
  bool loop = false;
  std::vector<BoneCurve> curves;

  /// The pose of `curve` at `seconds` of one play-through (already wrapped or clamped by the caller).
  static BonePose Sample(const BoneCurve& curve, float seconds);
  /// Seconds into one play-through after `elapsed` seconds of play: wrapped when looping, else held at
  /// the end.
  float LocalTime(float elapsed) const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace lancer::anim
