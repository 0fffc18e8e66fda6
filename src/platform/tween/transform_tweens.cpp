/*
 * Builds the tweens that drive a transform's position, rotation and scale. The public functions
 * choose a getter, a setter and an end value, and all of them end up in Create, which hands a
 * ValueTween to the system of the transform's world and ties it to the transform. Axis narrows a
 * vector property to one component, and RotateTo chooses between Euler angles and quaternions. The
 * punches go on to call MakePunch, which needs the concrete ValueTween that Create returns.
 */
#include "platform/tween/transform_tweens.h"

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/value_tween.h"

namespace lancer::tween {
namespace {

using engine::Transform;

// The setters hold a raw Transform: the tween is tied to it and never updates once it is gone.
template <class T, class Get, class Set>
ValueTween<T>& Create(Transform& transform, Get get, Set set, T end, float duration) {
  TweenSystem& system = TweenSystem::Of(transform.GetGameObject().GetWorld());
  Transform* t = &transform;
  // get and set are captured by value because the lambdas outlive this call.
  auto& tween = system.Add(std::make_unique<ValueTween<T>>(
      system, [t, get] { return get(*t); }, [t, set](T value) { set(*t, value); }, end, duration));
  tween.SetTarget(transform);
  return tween;
}

template <int kAxis, class Get, class Set>
Tween& Axis(Transform& transform, Get get, Set set, float end, float duration) {
  return Create<float>(
      transform, [get](const Transform& t) { return get(t)[kAxis]; },
      [get, set](Transform& t, float value) {
        // Read afresh on each write instead of kept from the start: while MoveX and MoveY run
        // together, each puts back the value the other wrote last.
        glm::vec3 vector = get(t);
        vector[kAxis] = value;
        set(t, vector);
      },
      end, duration);
}

// These pairs give each property the same free-function shape, so Create and Axis can take any of
// them.
glm::vec3 WorldPosition(const Transform& t) {
  return t.Position();
}
void SetWorldPosition(Transform& t, glm::vec3 v) {
  t.SetPosition(v);
}
glm::vec3 LocalPosition(const Transform& t) {
  return t.LocalPosition();
}
void SetLocalPosition(Transform& t, glm::vec3 v) {
  t.SetLocalPosition(v);
}
glm::vec3 LocalScale(const Transform& t) {
  return t.LocalScale();
}
void SetLocalScale(Transform& t, glm::vec3 v) {
  t.SetLocalScale(v);
}

// The mode decides the type that is interpolated. Degrees keep full turns: from z = 0 to 720, the
// halfway value is 360. A quaternion does not count turns, so 720 degrees is the same end as 0 and
// nothing would spin. `local` is copied into the lambdas and picks the space on each call.
Tween& RotateTo(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode, bool local) {
  if (mode == RotateMode::kBeyond360) {
    return Create<glm::vec3>(
        transform, [local](const Transform& t) { return local ? t.LocalEulerAngles() : t.EulerAngles(); },
        [local](Transform& t, glm::vec3 degrees) {
          local ? t.SetLocalEulerAngles(degrees) : t.SetEulerAngles(degrees);
        },
        endDegrees, duration);
  }
  return Create<glm::quat>(
      transform, [local](const Transform& t) { return local ? t.LocalRotation() : t.Rotation(); },
      [local](Transform& t, glm::quat q) { local ? t.SetLocalRotation(q) : t.SetRotation(q); },
      engine::Euler(endDegrees), duration);
}

}  // namespace

// Writes all three components, so a MoveX running on the same transform would compete with it for
// x.
Tween& Move(Transform& transform, glm::vec3 end, float duration) {
  return Create<glm::vec3>(transform, WorldPosition, SetWorldPosition, end, duration);
}
Tween& MoveX(Transform& transform, float end, float duration) {
  return Axis<0>(transform, WorldPosition, SetWorldPosition, end, duration);
}
Tween& MoveY(Transform& transform, float end, float duration) {
  return Axis<1>(transform, WorldPosition, SetWorldPosition, end, duration);
}
Tween& MoveZ(Transform& transform, float end, float duration) {
  return Axis<2>(transform, WorldPosition, SetWorldPosition, end, duration);
}

Tween& LocalMove(Transform& transform, glm::vec3 end, float duration) {
  return Create<glm::vec3>(transform, LocalPosition, SetLocalPosition, end, duration);
}
Tween& LocalMoveX(Transform& transform, float end, float duration) {
  return Axis<0>(transform, LocalPosition, SetLocalPosition, end, duration);
}
Tween& LocalMoveY(Transform& transform, float end, float duration) {
  return Axis<1>(transform, LocalPosition, SetLocalPosition, end, duration);
}
Tween& LocalMoveZ(Transform& transform, float end, float duration) {
  return Axis<2>(transform, LocalPosition, SetLocalPosition, end, duration);
}

Tween& Rotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode) {
  return RotateTo(transform, endDegrees, duration, mode, false);
}
Tween& LocalRotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode) {
  return RotateTo(transform, endDegrees, duration, mode, true);
}
// Takes no RotateMode, since a quaternion end cannot ask for extra turns.
Tween& RotateQuaternion(Transform& transform, glm::quat end, float duration) {
  return Create<glm::quat>(
      transform, [](const Transform& t) { return t.Rotation(); },
      [](Transform& t, glm::quat q) { t.SetRotation(q); }, end, duration);
}
Tween& LocalRotateQuaternion(Transform& transform, glm::quat end, float duration) {
  return Create<glm::quat>(
      transform, [](const Transform& t) { return t.LocalRotation(); },
      [](Transform& t, glm::quat q) { t.SetLocalRotation(q); }, end, duration);
}

Tween& Scale(Transform& transform, glm::vec3 end, float duration) {
  return Create<glm::vec3>(transform, LocalScale, SetLocalScale, end, duration);
}
// The end is a value for each axis and not a factor: 2 takes a scale of (1, 3, 1) to (2, 2, 2).
Tween& Scale(Transform& transform, float uniformEnd, float duration) {
  return Scale(transform, glm::vec3(uniformEnd), duration);
}
Tween& ScaleX(Transform& transform, float end, float duration) {
  return Axis<0>(transform, LocalScale, SetLocalScale, end, duration);
}
Tween& ScaleY(Transform& transform, float end, float duration) {
  return Axis<1>(transform, LocalScale, SetLocalScale, end, duration);
}
Tween& ScaleZ(Transform& transform, float end, float duration) {
  return Axis<2>(transform, LocalScale, SetLocalScale, end, duration);
}

// `punch` goes in where the other tweens pass their end, and MakePunch makes it an offset from the
// start. PunchWave gives its size: with vibrato 1 at a quarter of the time, (1 - 0.25) * sin(90
// degrees) = 0.75, so a punch of 2 stands at 1.5.
Tween& PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  auto& tween = Create<glm::vec3>(transform, LocalPosition, SetLocalPosition, punch, duration);
  tween.MakePunch(vibrato, elasticity);
  return tween;
}

Tween& PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato,
                     float elasticity) {
  // Punched as an offset in Euler degrees turned onto the start rotation, which the getter keeps.
  auto start = std::make_shared<glm::quat>(1, 0, 0, 0);
  // Getter and setter share one quaternion through the pointer, so the getter has to run first;
  // until then it holds the identity.
  auto& tween = Create<glm::vec3>(
      transform,
      [start](const Transform& t) {
        *start = t.LocalRotation();
        // A zero start value means the setter receives the bare offset.
        return glm::vec3(0);
      },
      [start](Transform& t, glm::vec3 offset) {
        // Each update turns the stored start and not the current rotation, so errors do not add
        // up. Multiplying on the right applies the offset about the start rotation's own axes. A
        // zero offset skips the product, which puts back the exact start without rounding.
        t.SetLocalRotation(offset == glm::vec3(0) ? *start : *start * engine::Euler(offset));
      },
      punchDegrees, duration);
  tween.MakePunch(vibrato, elasticity);
  return tween;
}

Tween& PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  auto& tween = Create<glm::vec3>(transform, LocalScale, SetLocalScale, punch, duration);
  tween.MakePunch(vibrato, elasticity);
  return tween;
}

}  // namespace lancer::tween
