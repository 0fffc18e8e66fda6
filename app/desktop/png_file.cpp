/*
 * Flips a bottom-up RGBA image into PNG row order, forces it opaque and hands it to
 * stb_image_write, whose implementation is compiled into this source file.
 */
#include "png_file.h"

#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lancer::desktop {

Status WritePng(const std::filesystem::path& path, int width, int height,
                std::span<const std::uint8_t> rgbaBottomUp) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // The sign tests come first, so a negative width, which makes `row` wrap to a huge value, never
  // reaches the product. A longer span passes and its extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < row * static_cast<std::size_t>(height)) {
    return Error{"cannot write " + path.string() + ": no image"};
  }
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                &rgbaBottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  // Frames are opaque on screen whatever their alpha says.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(path.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    return Error{"cannot write " + path.string()};
  }
  return Success();
}

}  // namespace lancer::desktop
