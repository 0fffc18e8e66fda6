/*
 * Turns one parsed JSON value into one C++ value, or into an error that quotes what was refused.
 * Each reader checks the JSON type first, then the range where there is one, and assigns the
 * output last, so a refusal leaves the caller's variable as it was. Wrong-type errors go through
 * WrongType and DescribeValue, while range errors quote the number directly with Shown. WriteFloat
 * covers the opposite direction for floats.
 */
#include "platform/json/value_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lancer::json {

namespace {

// Counted on the dumped text, so quotes and escapes use it up too; the dots come on top, for 43
// bytes at most.
constexpr std::size_t kShownValueBytes = 40;

std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() <= kShownValueBytes) return text;
  // text[cut] is the first byte to go. If a two-byte character sits at bytes 39 and 40, cut steps
  // back to 39 and the whole character is dropped.
  std::size_t cut = kShownValueBytes;
  // Do not split a UTF-8 sequence: the message may itself end up in a JSON dump.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text += "...";
  return text;
}

}  // namespace

std::string DescribeValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number (" + Shown(value) + ")";
    case nlohmann::json::value_t::number_float:
      return "a decimal (" + Shown(value) + ")";
    case nlohmann::json::value_t::string:
      return "a string (" + Shown(value) + ")";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    // Neither kind has a JSON text form to quote, so both leave the switch for the general answer
    // below.
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "an unsupported value";
}

ValueError WrongType(std::string_view expected, const nlohmann::json& got) {
  std::string message = "expected ";
  message += expected;
  message += ", got ";
  message += DescribeValue(got);
  return {IssueKind::kWrongType, std::move(message)};
}

std::optional<ValueError> ReadInt32(const nlohmann::json& value, std::int32_t& out) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (!value.is_number_integer()) return WrongType("a 32-bit integer", value);
  bool fits = false;
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would become -1 and pass the range test.
  if (value.is_number_unsigned()) {
    fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  } else {
    const std::int64_t v = value.get<std::int64_t>();
    fits = v >= kMin && v <= kMax;
  }
  if (!fits) {
    return ValueError{IssueKind::kOutOfRange,
                      Shown(value) + " is out of range for a 32-bit integer (-2147483648 to 2147483647)"};
  }
  out = static_cast<std::int32_t>(value.get<std::int64_t>());
  return std::nullopt;
}

std::optional<ValueError> ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return WrongType("a number", value);
  if (!value.is_number_float()) {
    // Every 64-bit integer lies well inside float range; only precision is lost.
    out = value.is_number_unsigned() ? static_cast<float>(value.get<std::uint64_t>())
                                     : static_cast<float>(value.get<std::int64_t>());
    return std::nullopt;
  }
  const double v = value.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  // Doubles a little above FLT_MAX still round to it (the shortest text of FLT_MAX, 3.4028235e38, is one
  // of them); from halfway to the next power of two on they would round to infinity.
  const double kRoundsToInfinity = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  // FLT_MAX is 2^128 - 2^104, which puts the halfway point at 2^128 - 2^103. So 3.4028235e38
  // passes and is clamped below, while 3.4028236e38 is refused. NaN needs the isfinite test
  // because it compares false with any bound.
  if (!std::isfinite(v) || std::fabs(v) >= kRoundsToInfinity) {
    return ValueError{IssueKind::kOutOfRange,
                      Shown(value) + " is out of range for a 32-bit float (about -3.4e38 to 3.4e38)"};
  }
  // Clamp explicitly: converting an out-of-range double to float is undefined behaviour.
  if (std::fabs(v) > kMax) {
    out = v < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  } else {
    out = static_cast<float>(v);
  }
  return std::nullopt;
}

std::optional<ValueError> ReadBool(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return WrongType("true or false", value);
  out = value.get<bool>();
  return std::nullopt;
}

std::optional<ValueError> ReadString(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) return WrongType("a string", value);
  out = value.get_ref<const std::string&>();
  return std::nullopt;
}

nlohmann::json WriteFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  // Without a format or precision, to_chars writes the fewest digits that still identify the
  // float. Parsing them as a double gives the double nearest to that short decimal: 0.1f becomes
  // "0.1" and then 0.1, where a plain cast would carry the float's rounding error into the dump.
  // No NUL is written, so written.ptr marks the end.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = static_cast<double>(value);
  std::from_chars(buffer, written.ptr, shortest);
  return shortest;
}

}  // namespace lancer::json
