#pragma once
// Creating tweens of values reached through a getter and a setter: floats (fields of view, volumes),
// vectors, colours and quaternions.

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/tween.h"

namespace lancer::engine {
class World;
}

namespace lancer::tween {

// Each returns the new tween, owned by the world's TweenSystem, for chaining its settings. It starts
// from the getter's value when its delay is over and reaches `end` after `duration` seconds (clamped to
// 0 or more). The getter and setter must stay valid while the tween lives: when they reach into an
// object, tie the tween to it with SetTarget. Main thread only.

Tween& To(engine::World& world, std::function<float()> getter, std::function<void(float)> setter, float end,
          float duration);
Tween& To(engine::World& world, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
          glm::vec2 end, float duration);
Tween& To(engine::World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
          glm::vec3 end, float duration);
Tween& To(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
          glm::vec4 end, float duration);
/// Turns along the shortest arc.
Tween& To(engine::World& world, std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
          glm::quat end, float duration);

/// A colour (red, green, blue, alpha) to `end`.
Tween& Color(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
             glm::vec4 end, float duration);
/// Only the alpha (4th component) of a colour to `end`; the other components are read back on every
/// update and left as they are, so another tween may change them meanwhile.
Tween& Alpha(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
             float end, float duration);

/// Swings the value about its start by `punch` and brings it back exactly to the start: `vibrato`
/// oscillations over the duration, swinging back past the start by `elasticity` (0..1), with the
/// amplitude falling linearly (see PunchWave). Linear time unless SetEase says otherwise.
Tween& Punch(engine::World& world, std::function<float()> getter, std::function<void(float)> setter,
             float punch, float duration, int vibrato = 10, float elasticity = 1);
Tween& Punch(engine::World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
             glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace lancer::tween
