#include "procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lancer::desktop {

std::optional<TextureImage> MakeProceduralTexture(std::string_view name) {
  constexpr int kSize = 64;
  std::function<float(float, float)> shade;  // u, v in 0..1 -> brightness 0..1
  if (name == "checker") {
    shade = [](float u, float v) {
      return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.0f : 0.78f;
    };
  } else if (name == "stripes") {
    shade = [](float u, float v) {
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
