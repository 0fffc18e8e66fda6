#pragma once
// Textures made by code, looked up by name: the only textures the game draws with.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lancer::desktop {

/// RGBA8 pixels, rows top to bottom.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// "checker", "stripes" (diagonal, for scrolling offsets) and "dots" (opaque); "ring", "crack",
/// "aim_target" and "tutorial_hand" (white shapes on clear, the last two with a dark outline so they read
/// on a white backdrop); none for any other name.
/// Pure; any thread.
std::optional<TextureImage> MakeProceduralTexture(std::string_view name);

}  // namespace lancer::desktop
