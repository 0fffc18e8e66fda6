/*
 * Turns a frame read back from graphics memory into a PNG on disk. The pixels are flipped and made
 * opaque in a copy, encoded into a string, and only then handed to the file writer.
 */
#include "png_file.h"

#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/util/file_write.h"

namespace lancer::desktop {

Status WritePng(const std::filesystem::path& path, int width, int height,
                std::span<const std::uint8_t> rgbaBottomUp) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // The sign tests come first: a negative width makes `row` wrap to a huge number, which must not
  // reach the size product. A buffer larger than needed is accepted.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < row * static_cast<std::size_t>(height)) {
    return Error{"cannot write " + path.string() + ": no image"};
  }
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // For a height of 3, output row 0 takes input row 2 and row 2 takes row 0.
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                &rgbaBottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  // Frames are opaque on screen whatever their alpha says.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // Encoded in memory, so that a write the disk refuses is seen and reported.
  std::string encoded;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, width, height, 4, flipped.data(), static_cast<int>(row))) {
    return Error{"cannot write " + path.string() + ": the image could not be encoded"};
  }
  return WriteFileReplacing(path, encoded);
}

}  // namespace lancer::desktop
