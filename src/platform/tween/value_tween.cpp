/*
 * Drives a value through its getter and setter: Begin reads the start and fixes the end, and
 * Render then writes a blend, or a punch swing, on each update. Begin must run first, since Render
 * works from start_ and end_.
 */
#include "platform/tween/value_tween.h"

#include <type_traits>

namespace lancer::tween {
namespace {

// Written as a blend of both ends so that t = 0 and t = 1 give them bit for bit.
template <class T>
T Interpolate(const T& from, const T& to, float t) {
  return from * (1 - t) + to * t;
}

glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float t) {
  if (t == 0) return from;
  if (t == 1) return to;
  // slerp takes the shorter arc; normalizing keeps rounding from leaving a non-unit rotation.
  return glm::normalize(glm::slerp(from, to, t));
}

template <class T>
T Offset(const T& start, const T& by) {
  if constexpr (std::is_same_v<T, glm::quat>) {
    return start * by;
  } else {
    return start + by;
  }
}

}  // namespace

template <class T>
void ValueTween<T>::Begin() {
  start_ = getter_();
  // For a punch, end_ holds the size of the swing, not a destination, so the start is not added
  // even when relative.
  end_ = IsRelative() && !punch_ ? Offset(start_, setting_) : setting_;
}

template <class T>
void ValueTween<T>::Render(const Segment& segment) {
  const float progress = Eased(segment.to, segment.forward);
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, glm::vec3>) {
    if (punch_) {
      setter_(start_ + end_ * PunchWave(progress, vibrato_, elasticity_));
      return;
    }
  }
  setter_(Interpolate(start_, end_, progress));
}

template class ValueTween<float>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;
template class ValueTween<glm::quat>;

}  // namespace lancer::tween
