/*
 * Computes small textures from formulas, in one of two ways. Shape names pick a signed distance
 * function, which DrawShape samples 16 times per pixel to get a smooth alpha and a fill or outline
 * tone. Pattern names pick a brightness function that is sampled once at each pixel centre. Both
 * work in 0..1 texture units, so the pixel size changes only the resolution, and no state is kept
 * between calls.
 */
#include "procedural_textures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace lancer::desktop {
namespace {

constexpr float kPi = 3.14159265f;

// Signed distances in texture units (u right, v down, both 0..1); negative inside.
float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// Projects p onto the segment and clamps t to its ends, which rounds the caps. a and b must
// differ, or the division is by zero. For a (0.47, 0.16), b (0.47, 0.56), radius 0.085 and p
// (0.57, 0.36), t is 0.5 and the result 0.1 - 0.085 = 0.015, just outside.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab)) - radius;
}

float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  // The box is shrunk by `radius` here and grown back by the final subtraction, so `half` includes
  // the rounded corners.
  const glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A tapering segment: `wideAt` at a, `narrowAt` at b.
float Tapered(glm::vec2 p, glm::vec2 a, glm::vec2 b, float wideAt, float narrowAt) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab)) - (wideAt + (narrowAt - wideAt) * t);
}

// A dark star of kinked rays, tinted by the sprite's colour where the lancer struck.
float CrackShape(glm::vec2 p) {
  // One index across the three arrays describes one ray; angles and kinks are in degrees. Ray 0
  // runs 0.23 at 8 degrees, then another 0.23 at 8 + 18 = 26 degrees, thinning towards its tip.
  constexpr std::array<float, 7> kAngles{8, 62, 118, 165, 212, 268, 318};
  constexpr std::array<float, 7> kLengths{0.46f, 0.34f, 0.44f, 0.30f, 0.42f, 0.38f, 0.45f};
  constexpr std::array<float, 7> kKinks{18, -22, 15, -12, 20, -16, 24};
  const glm::vec2 centre{0.5f, 0.5f};
  float d = Circle(p, centre, 0.075f);
  for (std::size_t i = 0; i < kAngles.size(); ++i) {
    const float a = kAngles[i] * kPi / 180, k = (kAngles[i] + kKinks[i]) * kPi / 180;
    const glm::vec2 mid = centre + glm::vec2(std::cos(a), std::sin(a)) * (kLengths[i] * 0.5f);
    const glm::vec2 end = mid + glm::vec2(std::cos(k), std::sin(k)) * (kLengths[i] * 0.5f);
    d = std::min({d, Tapered(p, centre, mid, 0.05f, 0.028f), Tapered(p, mid, end, 0.028f, 0.006f)});
  }
  return d;
}

// A ring with four ticks and a dot: the aim lock's mark over an enemy.
float AimTargetShape(glm::vec2 p) {
  const glm::vec2 c{0.5f, 0.5f};
  // Taking the absolute distance turns the disc into a band around its rim, here from radius 0.255
  // to 0.345.
  float d = std::abs(Circle(p, c, 0.3f)) - 0.045f;
  d = std::min(d, Circle(p, c, 0.06f));
  for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
    d = std::min(d, Capsule(p, c + dir * 0.17f, c + dir * 0.42f, 0.032f));
  return d;
}

// A hand pointing up with its index finger, for the tutorial.
float HandShape(glm::vec2 p) {
  float d = Capsule(p, {0.47f, 0.16f}, {0.47f, 0.56f}, 0.085f);             // index finger
  d = std::min(d, RoundedBox(p, {0.55f, 0.69f}, {0.19f, 0.15f}, 0.09f));    // palm
  d = std::min(d, Capsule(p, {0.62f, 0.50f}, {0.62f, 0.60f}, 0.075f));      // folded fingers
  d = std::min(d, Capsule(p, {0.75f, 0.54f}, {0.75f, 0.63f}, 0.068f));
  d = std::min(d, Capsule(p, {0.37f, 0.66f}, {0.25f, 0.52f}, 0.07f));       // thumb
  d = std::min(d, RoundedBox(p, {0.55f, 0.87f}, {0.15f, 0.06f}, 0.02f));    // cuff, clear of the edge
  return d;
}

// Inside the shape: `fill`; a band of `outline` width around it: `edge`; alpha follows the outer edge.
struct AlphaShape {
  std::function<float(glm::vec2)> distance;
  // In the same texture units as `distance`: 0.035 on a 64 pixel image is about 2.2 pixels.
  float outline = 0;
  float fill = 1;
  float edge = 1;
};

TextureImage DrawShape(const AlphaShape& shape, int size) {
  TextureImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
  constexpr int kSub = 4;  // samples per axis, so edges are smooth at any scale
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float cover = 0, inner = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const glm::vec2 p{(static_cast<float>(x) + (sx + 0.5f) / kSub) / static_cast<float>(size),
                            (static_cast<float>(y) + (sy + 0.5f) / kSub) / static_cast<float>(size)};
          const float d = shape.distance(p);
          // With an outline of zero or more, each inner sample is also a covered one, so `cover -
          // inner` below is the outline's share.
          if (d < shape.outline) cover += 1;
          if (d < 0) inner += 1;
        }
      }
      constexpr float kSamples = kSub * kSub;
      cover /= kSamples;
      inner /= kSamples;
      // Averages over covered samples only, so clear ones do not darken the edge. With 8 of 16
      // covered, 4 of them inner, fill 1 and edge 0.12, the tone is (0.25 + 0.25 * 0.12) / 0.5 =
      // 0.56. The test avoids dividing by zero.
      const float tone = cover > 0 ? (inner * shape.fill + (cover - inner) * shape.edge) / cover : shape.fill;
      std::uint8_t* px = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
      px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::lround(tone * 255));
      px[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  }
  return image;
}

}  // namespace

std::optional<TextureImage> MakeProceduralTexture(std::string_view name) {
  if (name == "crack") return DrawShape({CrackShape}, 64);
  if (name == "aim_target") return DrawShape({AimTargetShape, 0.035f, 1.0f, 0.12f}, 64);
  if (name == "tutorial_hand") return DrawShape({HandShape, 0.03f, 1.0f, 0.16f}, 128);

  constexpr int kSize = 64;
  std::function<float(float, float)> shade;  // u, v in 0..1 -> brightness 0..1
  if (name == "checker") {
    shade = [](float u, float v) {
      // Truncation gives cell numbers 0 to 7 on each axis; u 0.3 and v 0.1 give 2 + 0, which is
      // even, so 0.78.
      return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.0f : 0.78f;
    };
  } else if (name == "stripes") {
    shade = [](float u, float v) {
      // Four whole periods fit along each axis, so the stripes meet at opposite edges when the
      // texture repeats.
      const float s = std::fmod((u + v) * 4.0f, 1.0f);
      return s < 0.5f ? 1.0f : 0.72f;
    };
  } else if (name == "dots") {
    shade = [](float u, float v) {
      const float du = std::fmod(u * 4, 1.0f) - 0.5f, dv = std::fmod(v * 4, 1.0f) - 0.5f;
      return std::sqrt(du * du + dv * dv) < 0.28f ? 0.7f : 1.0f;
    };
  } else if (name == "ring") {
    shade = [](float u, float v) {
      const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
      // Full at distance 0.35 and zero 1/12 either side, so the ring spans about 0.27 to 0.43 and
      // stays clear of the edges.
      return std::clamp(1.0f - std::abs(d - 0.35f) * 12.0f, 0.0f, 1.0f);
    };
  } else {
    return std::nullopt;
  }
  TextureImage image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  const bool alphaShape = name == "ring";
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float s = shade((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      const auto level = static_cast<std::uint8_t>(std::lround(s * 255));
      p[0] = p[1] = p[2] = alphaShape ? 255 : level;
      p[3] = alphaShape ? level : 255;
    }
  }
  return image;
}

}  // namespace lancer::desktop
