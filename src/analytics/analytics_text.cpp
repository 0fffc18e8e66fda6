/*
 * Turns lists of texts into nested JSON, floats into decimal text and floats into ints for
 * analytics events. The JSON builder passes every text through one escaping helper and writes into
 * a string the caller owns. The float formatter takes digits and exponent from std::to_chars and
 * lays them out itself, so the result does not depend on the locale. Nothing here keeps state
 * between calls.
 */
#include "analytics/analytics_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lancer::analytics {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

void BuildJsonFromParams(std::string& out, Texts data) {
  out.clear();
  // Also guards the code below: back() and size() - 1 need at least one text.
  if (data.empty()) return;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    out += '{';
    AppendJsonString(out, data[i]);
    out += ':';
  }
  AppendJsonString(out, data.back());
  // Every text but the last opened one brace: a, b, c give {"a":{"b":"c"}} with two closing
  // braces.
  out.append(data.size() - 1, '}');
}

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The shortest round-trip digits come from scientific form; the layout is then chosen from the exponent.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t ePos = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (char c : scientific.substr(0, ePos)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());
  std::string text;
  if (negative) text += '-';
  if (exponent >= 9 || exponent < -4) {
    text += digits[0];
    if (digits.size() > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text += "0.";
    // 0.00012 has the digits 12 and exponent -4, so three zeros go between the point and the
    // digits.
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // 1234.5 has exponent 3, so four digits stand before the point; 100 has the single digit 1 and
    // gets two zeros appended.
    if (whole >= digits.size()) {
      text += digits;
      text.append(whole - digits.size(), '0');
    } else {
      text.append(digits, 0, whole);
      text += '.';
      text.append(digits, whole);
    }
  }
  return text;
}

int TruncateToInt(float value) {
  // Casting an out-of-range float is undefined in C++; the bounds are exact as floats.
  constexpr float kLimit = 2147483648.0f;
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace lancer::analytics
