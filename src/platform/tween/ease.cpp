#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace lancer::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// The In curve of each family on the open interval (0, 1); Out and InOut are derived from it.
using InCurve = float (*)(float t, EaseShape shape);

float InSine(float t, EaseShape) {
  return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t, EaseShape) {
  return t * t;
}
float InCubic(float t, EaseShape) {
  return t * t * t;
}
float InQuart(float t, EaseShape) {
  return t * t * t * t;
}
float InQuint(float t, EaseShape) {
  return t * t * t * t * t;
}
float InExpo(float t, EaseShape) {
  return std::exp2(10 * (t - 1));
}
float InCirc(float t, EaseShape) {
  return 1 - std::sqrt(1 - t * t);
}
float InBack(float t, EaseShape shape) {
  return t * t * ((shape.overshoot + 1) * t - shape.overshoot);
}

struct Elastic {
  float amplitude;
  float phase;
  float period;
};

Elastic ElasticOf(EaseShape shape, float defaultPeriod) {
  const float period = shape.period > 0 ? shape.period : defaultPeriod;
  if (shape.overshoot < 1) return {1, period / 4, period};
  return {shape.overshoot, period / (2 * kPi) * std::asin(1 / shape.overshoot), period};
}

float InElastic(float t, EaseShape shape) {
  const Elastic e = ElasticOf(shape, 0.3f);
  const float u = t - 1;
  return -(e.amplitude * std::exp2(10 * u) * std::sin((u - e.phase) * 2 * kPi / e.period));
}

// Penner's own Out and InOut: with an amplitude above 1 they are not reflections of In.
float OutElastic(float t, EaseShape shape) {
  const Elastic e = ElasticOf(shape, 0.3f);
  return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.phase) * 2 * kPi / e.period) + 1;
}

float InOutElastic(float t, EaseShape shape) {
  const Elastic e = ElasticOf(shape, 0.45f);
  const float u = 2 * t - 1;
  const float ring = e.amplitude * std::sin((u - e.phase) * 2 * kPi / e.period);
  return u < 0 ? -0.5f * std::exp2(10 * u) * ring : 0.5f * std::exp2(-10 * u) * ring + 1;
}

float OutBounce(float t) {
  constexpr float kSteep = 7.5625f;
  if (t < 1 / 2.75f) return kSteep * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return kSteep * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return kSteep * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return kSteep * t * t + 0.984375f;
}

float InBounce(float t, EaseShape) {
  return 1 - OutBounce(1 - t);
}

struct Family {
  InCurve in;
  InCurve out;                // null: the reflection of `in`
  InCurve inOut;              // null: `in` and its reflection back to back
  float inOutOvershootScale;  // Penner's InOutBack overshoots by 1.525 times as much
};

// One row per family, in the order of the Ease enumeration (In, Out, InOut each).
constexpr Family kFamilies[] = {
    {InSine, nullptr, nullptr, 1},      {InQuad, nullptr, nullptr, 1},
    {InCubic, nullptr, nullptr, 1},     {InQuart, nullptr, nullptr, 1},
    {InQuint, nullptr, nullptr, 1},     {InExpo, nullptr, nullptr, 1},
    {InCirc, nullptr, nullptr, 1},      {InElastic, OutElastic, InOutElastic, 1},
    {InBack, nullptr, nullptr, 1.525f}, {InBounce, nullptr, nullptr, 1},
};
constexpr int kFamilyCount = static_cast<int>(sizeof(kFamilies) / sizeof(kFamilies[0]));
static_assert(static_cast<int>(Ease::kInSine) == 1 && static_cast<int>(Ease::kInElastic) == 1 + 3 * 7 &&
                  static_cast<int>(Ease::kInBack) == 1 + 3 * 8 &&
                  static_cast<int>(Ease::kFlash) == 1 + 3 * kFamilyCount,
              "kFamilies must follow the order of Ease");

float EvaluateFamily(int index, float t, EaseShape shape) {
  const Family& family = kFamilies[index / 3];
  switch (index % 3) {
    case 0:
      return family.in(t, shape);
    case 1:
      return family.out ? family.out(t, shape) : 1 - family.in(1 - t, shape);
    default:
      if (family.inOut) return family.inOut(t, shape);
      shape.overshoot *= family.inOutOvershootScale;
      return t < 0.5f ? family.in(2 * t, shape) / 2 : 1 - family.in(2 - 2 * t, shape) / 2;
  }
}

bool IsFlash(Ease ease) {
  return ease >= Ease::kFlash;
}
int FlashCount(EaseShape shape) {
  return std::max(1, static_cast<int>(std::lround(shape.overshoot)));
}

float Flash(Ease ease, float t, EaseShape shape) {
  const int count = FlashCount(shape);
  const float power = std::clamp(shape.period, -1.0f, 1.0f);
  const int finalLevel = count % 2;  // where the last swing ends
  // Level j is where swing j ends (level 0 is the start). Swings away from the final value are scaled
  // by the power's weight at their time; the first and last levels are fixed so the ends stay exact.
  auto level = [&](int j) -> float {
    if (j == 0) return 0;
    if (j == count) return static_cast<float>(finalLevel);
    const float time = static_cast<float>(j) / static_cast<float>(count);
    const float weight = power >= 0 ? 1 - power * time : 1 + power * (1 - time);
    return static_cast<float>(finalLevel) + static_cast<float>(j % 2 - finalLevel) * weight;
  };
  const float x = t * static_cast<float>(count);
  const int swing = std::min(static_cast<int>(x), count - 1);
  const float u = x - static_cast<float>(swing);
  float shaped = u;
  switch (ease) {
    case Ease::kInFlash:
      shaped = u * u;
      break;
    case Ease::kOutFlash:
      shaped = u * (2 - u);
      break;
    case Ease::kInOutFlash:
      shaped = u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
      break;
    default:
      break;
  }
  const float from = level(swing);
  return from + (level(swing + 1) - from) * shaped;
}

}  // namespace

EaseShape DefaultShape(Ease ease) {
  if (ease >= Ease::kInElastic && ease <= Ease::kInOutElastic) return {1, 0};
  if (IsFlash(ease)) return {1, 0};
  return {kDefaultOvershoot, 0};
}

float Evaluate(Ease ease, float t, EaseShape shape) {
  // Pinned ends: the curves' own arithmetic lands near, not on, 0 and 1 (Back, Expo, Elastic).
  if (!(t > 0)) return 0;
  if (t >= 1) return IsFlash(ease) ? static_cast<float>(FlashCount(shape) % 2) : 1;
  if (ease == Ease::kLinear) return t;
  if (IsFlash(ease)) return Flash(ease, t, shape);
  return EvaluateFamily(static_cast<int>(ease) - 1, t, shape);
}

float PunchWave(float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  const float swing = std::sin(2 * kPi * static_cast<float>(std::max(vibrato, 1)) * t);
  return (1 - t) * (swing >= 0 ? swing : swing * std::clamp(elasticity, 0.0f, 1.0f));
}

}  // namespace lancer::tween
