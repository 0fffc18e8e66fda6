#pragma once
// Easing curves: they map the normalised time of a loop, 0 to 1, to its progress from the start value
// (0) to the end value (1). Robert Penner's equations, plus the flash eases.

namespace lancer::tween {

/// In eases start slow, Out eases end slow, InOut eases do both. Back overshoots, Elastic rings, Bounce
/// bounces at the end (In: at the start). The Flash eases swing between start and end a number of times.
// clang-format off
enum class Ease {
  kLinear,
  kInSine, kOutSine, kInOutSine,
  kInQuad, kOutQuad, kInOutQuad,
  kInCubic, kOutCubic, kInOutCubic,
  kInQuart, kOutQuart, kInOutQuart,
  kInQuint, kOutQuint, kInOutQuint,
  kInExpo, kOutExpo, kInOutExpo,
  kInCirc, kOutCirc, kInOutCirc,
  kInElastic, kOutElastic, kInOutElastic,
  kInBack, kOutBack, kInOutBack,
  kInBounce, kOutBounce, kInOutBounce,
  kFlash, kInFlash, kOutFlash, kInOutFlash,
};
// clang-format on

/// The ease of every tween that sets none.
inline constexpr Ease kDefaultEase = Ease::kOutQuad;
/// Penner's Back overshoot: the curve goes 10 % past its end.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Shape parameters of the eases that take them; the other eases ignore them.
/// - Back: `overshoot` is how far it swings past the end (InOutBack scales it by 1.525, as Penner does).
/// - Elastic: `overshoot` is the amplitude (values below 1 read as 1); `period` is the ringing period in
///   normalised time, 0 meaning 0.3 (0.45 for InOutElastic).
/// - Flash: `overshoot` is the number of flashes, rounded, at least 1. Each flash is one swing, so an odd
///   count ends on the end value and an even count back on the start value. `period` in [-1, 1] is the
///   power: 0 keeps every flash full, above 0 the swings away from the final value shrink with time
///   (linearly, to 1 - power of full at the end), below 0 they start weakened (1 + power) and grow to full.
///   Within a flash, Flash moves linearly, InFlash eases in, OutFlash eases out, InOutFlash does both
///   (quadratically).
struct EaseShape {
  float overshoot = kDefaultOvershoot;
  float period = 0;
};

/// The shape an ease gets when none is given: overshoot 1.70158 (Back), amplitude 1 (Elastic), one flash
/// (Flash eases); period 0.
EaseShape DefaultShape(Ease ease);

/// Progress at normalised time `t`, which is clamped to [0, 1]. Exactly 0 at t = 0 and exactly 1 at
/// t = 1, except for a Flash ease with an even count, which ends at exactly 0. Out and InOut eases are
/// the reflections of the In ease of their family, as in Penner's equations: out(t) = 1 - in(1 - t);
/// inOut(t) = in(2t) / 2 below t = 0.5, else 1 - in(2 - 2t) / 2. Elastic uses Penner's own Out and
/// InOut, which differ from the reflections when the amplitude is above 1. Thread-safe.
float Evaluate(Ease ease, float t, EaseShape shape);
inline float Evaluate(Ease ease, float t) {
  return Evaluate(ease, t, DefaultShape(ease));
}

/// The offset of a punch at normalised time `t` in [0, 1], in units of the punch vector:
///   (1 - t) * s,  s = sin(2 pi vibrato t), multiplied by `elasticity` where it is negative.
/// So the value leaves its start towards the punch, swings back past the start by `elasticity` (0..1,
/// clamped) of the way, and makes `vibrato` (at least 1) such oscillations over the duration while the
/// amplitude falls linearly to zero. It is exactly 0 at t = 0 and t = 1. Thread-safe.
float PunchWave(float t, int vibrato, float elasticity);

}  // namespace lancer::tween
