#include "platform/engine/random.h"

#include <cmath>

namespace lancer::engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// One fixed stream: the seed alone chooses the sequence.
constexpr std::uint64_t kStream = 0xda3e39cb94b95bdbull;
// 24 random bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
constexpr float kUnitDivisor = 16777215.0f;

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  state_ = 0;
  increment_ = kStream << 1u | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

std::uint32_t Random::NextUInt() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (shifted >> rotation) | (shifted << ((0u - rotation) & 31u));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased, and integer-only, so identical everywhere.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const auto threshold = static_cast<std::uint32_t>((std::uint64_t{1} << 32u) % span);
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32u));
}

float Random::Value() {
  return static_cast<float>(NextUInt() >> 8u) / kUnitDivisor;
}

float Random::Range(float min, float maxInclusive) {
  // One operation per statement, so no compiler fuses them into a multiply-add that rounds differently.
  const float t = Value();
  const float span = maxInclusive - min;
  const float offset = span * t;
  const float value = min + offset;
  // Rounding of the sum may step just past the far end.
  if (min <= maxInclusive) return value > maxInclusive ? maxInclusive : value;
  return value < maxInclusive ? maxInclusive : value;
}

float Random::Signed() {
  const float twice = Value() * 2.0f;
  return twice - 1.0f;
}

glm::vec2 Random::InsideUnitCircle() {
  // Rejection from the square: exact and uniform, and no trigonometry whose last bit differs between
  // math libraries.
  for (;;) {
    const glm::vec2 p{Signed(), Signed()};
    const float xx = p.x * p.x;
    const float yy = p.y * p.y;
    if (xx + yy <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    const glm::vec3 p{Signed(), Signed(), Signed()};
    const float xx = p.x * p.x;
    const float yy = p.y * p.y;
    const float zz = p.z * p.z;
    const float xy = xx + yy;
    if (xy + zz <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    const glm::vec3 p{Signed(), Signed(), Signed()};
    const float xx = p.x * p.x;
    const float yy = p.y * p.y;
    const float zz = p.z * p.z;
    const float xy = xx + yy;
    const float lengthSquared = xy + zz;
    // Points near the centre would magnify rounding in the direction.
    if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
  }
}

}  // namespace lancer::engine
