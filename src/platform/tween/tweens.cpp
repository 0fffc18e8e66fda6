/*
 * Turns getter and setter pairs into value tweens, one overload per value type. Each function goes
 * through Create, which hands the new tween to the world's TweenSystem and returns a reference for
 * chaining settings. Alpha and Punch add to this path: the first adapts a colour to a single
 * float, the second switches the tween's mode after creation.
 */
#include "platform/tween/tweens.h"

#include <memory>
#include <utility>

#include "platform/tween/tween_system.h"
#include "platform/tween/value_tween.h"

namespace lancer::tween {
namespace {

// The system owns the tween on the heap, so the returned reference survives growth of its list,
// but not the tween's removal; keep a Handle() for later use.
template <class T>
ValueTween<T>& Create(engine::World& world, std::function<T()> getter, std::function<void(T)> setter, T end,
                      float duration) {
  TweenSystem& system = TweenSystem::Of(world);
  return system.Add(
      std::make_unique<ValueTween<T>>(system, std::move(getter), std::move(setter), end, duration));
}

}  // namespace

Tween& To(engine::World& world, std::function<float()> getter, std::function<void(float)> setter, float end,
          float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& To(engine::World& world, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
          glm::vec2 end, float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& To(engine::World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
          glm::vec3 end, float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& To(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
          glm::vec4 end, float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& To(engine::World& world, std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
          glm::quat end, float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& Color(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
             glm::vec4 end, float duration) {
  return Create(world, std::move(getter), std::move(setter), end, duration);
}

Tween& Alpha(engine::World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
             float end, float duration) {
  auto read = [getter] { return getter().a; };
  // Reads the colour afresh at each write, so changes made to the other channels meanwhile are
  // kept. If the colour has become (0, 1, 0, 1), writing alpha 0.5 sets (0, 1, 0, 0.5). Both
  // lambdas need the getter, hence the copies.
  auto write = [getter, setter = std::move(setter)](float alpha) {
    glm::vec4 color = getter();
    color.a = alpha;
    setter(color);
  };
  // The type is spelled out because it cannot be deduced from lambdas, which convert to
  // std::function only once it is known.
  return Create<float>(world, std::move(read), std::move(write), end, duration);
}

Tween& Punch(engine::World& world, std::function<float()> getter, std::function<void(float)> setter,
             float punch, float duration, int vibrato, float elasticity) {
  // Holds the concrete type, as MakePunch is not part of Tween. The punch travels in the place of
  // the end value, and the mode is set before a pass can update the tween.
  ValueTween<float>& tween = Create(world, std::move(getter), std::move(setter), punch, duration);
  tween.MakePunch(vibrato, elasticity);
  return tween;
}

Tween& Punch(engine::World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
             glm::vec3 punch, float duration, int vibrato, float elasticity) {
  ValueTween<glm::vec3>& tween = Create(world, std::move(getter), std::move(setter), punch, duration);
  tween.MakePunch(vibrato, elasticity);
  return tween;
}

}  // namespace lancer::tween
