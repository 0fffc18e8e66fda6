#pragma once
// Strict conversions from one JSON value to one C++ value, shared by the field tables and by custom
// field readers so that every field of every file accepts and refuses values the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/diagnostics.h"

namespace lancer::json {

/// Why a JSON value cannot be stored; whoever asked keeps its old value.
struct ValueError {
  IssueKind kind = IssueKind::kWrongType;
  std::string message;  ///< e.g. "expected a 32-bit integer, got a decimal (1.5)"
};

/// The readers below write `out` only on success and return nullopt then; they never throw.

/// A JSON integer within [-2147483648, 2147483647]. Decimals are refused even when whole ("1.0" and
/// "1e2" are decimals in JSON text), as are flags and strings.
std::optional<ValueError> ReadInt32(const nlohmann::json& value, std::int32_t& out);

/// Any JSON number, rounded to the nearest float. Magnitudes that would round to infinity are out of
/// range; whole numbers are fine.
std::optional<ValueError> ReadFloat(const nlohmann::json& value, float& out);

/// JSON true or false only; the string "true" is a wrong type.
std::optional<ValueError> ReadBool(const nlohmann::json& value, bool& out);

/// A JSON string only; numbers are not turned into text.
std::optional<ValueError> ReadString(const nlohmann::json& value, std::string& out);

/// The value as a number that dumps in the float's shortest form (0.1f dumps as 0.1, not
/// 0.10000000149011612) and reads back as the same float. NaN and infinities dump as null.
nlohmann::json WriteFloat(float value);

/// What a value is, for messages: "a string (\"true\")", "a decimal (1.5)", "an object", "null".
/// Long values are cut short. Never throws, also on strings that are not valid UTF-8.
std::string DescribeValue(const nlohmann::json& value);

/// A wrong-type error: "expected <expected>, got <DescribeValue(got)>".
ValueError WrongType(std::string_view expected, const nlohmann::json& got);

}  // namespace lancer::json
