#pragma once
// A tween of one value reached through a getter and a setter.

#include <functional>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/tween.h"

namespace lancer::tween {

/// Animates a float, vec2, vec3, vec4 or quaternion from its value at the start to `end` (quaternions
/// along the shortest arc), or – made a punch – swings it about its start value (floats and vec3 only).
/// The getter is called once, at the start; the setter on every update. Both must stay callable while
/// the tween lives: tie the tween to the object they reach with SetTarget. Main thread only.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(TweenSystem& system, Getter getter, Setter setter, T end, float duration)
      : Tween(system, duration), getter_(std::move(getter)), setter_(std::move(setter)), setting_(end) {}

  /// Turns the tween into a punch by `end` (see PunchWave). Its ease, set to kLinear here, then warps the
  /// punch's time.
  void MakePunch(int vibrato,
                 float elasticity) requires(std::is_same_v<T, float> || std::is_same_v<T, glm::vec3>) {
    punch_ = true;
    vibrato_ = vibrato;
    elasticity_ = elasticity;
    SetEase(Ease::kLinear);
  }

 private:
  void Begin() override;
  void Render(const Segment& segment) override;

  Getter getter_;
  Setter setter_;
  T setting_;  // the end value (or offset, or punch) as given
  T start_{};
  T end_{};
  bool punch_ = false;
  int vibrato_ = 10;
  float elasticity_ = 1;
};

extern template class ValueTween<float>;
extern template class ValueTween<glm::vec2>;
extern template class ValueTween<glm::vec3>;
extern template class ValueTween<glm::vec4>;
extern template class ValueTween<glm::quat>;

}  // namespace lancer::tween
