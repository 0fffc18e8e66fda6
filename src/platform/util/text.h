#pragma once
// Numbers to and from text the same way everywhere: shortest round-trip decimals, strict integers.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lancer {

/// The shortest decimal text that reads back as exactly `value` ("20", "1.7", "-0.5").
inline std::string ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

/// `text` as a whole 32-bit number, with nothing before or after it; none otherwise.
inline std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace lancer
