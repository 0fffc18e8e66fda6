#pragma once
// Writing frames as PNG files.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/util/result.h"

namespace lancer::desktop {

/// Writes RGBA8 pixels given bottom row first (as graphics APIs read them back) as an opaque PNG, top
/// row first. The error names the path. Any thread.
Status WritePng(const std::filesystem::path& path, int width, int height,
                std::span<const std::uint8_t> rgbaBottomUp);

}  // namespace lancer::desktop
