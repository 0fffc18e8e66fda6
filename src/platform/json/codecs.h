#pragma once
// Value readers shared by our document formats (service profiles, scenarios), for field tables.

#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/json/field_table.h"
#include "platform/json/value_reader.h"

namespace lancer::json {

/// A finite number; whole numbers count. NaN and infinities have no JSON form, but a reader may still
/// produce them from an overflowing literal such as 1e999.
inline Codec<double> FiniteNumberCodec() {
  return {"number",
          [](const nlohmann::json& value, double& out) -> std::optional<ValueError> {
            if (!value.is_number()) return WrongType("a number", value);
            const double number = value.get<double>();
            if (!std::isfinite(number)) return ValueError{IssueKind::kOutOfRange, "not finite"};
            out = number;
            return std::nullopt;
          },
          [](const double& value) { return nlohmann::json(value); }};
}

/// A random seed: a whole number from 0 to 2^64 - 1.
inline Codec<std::uint64_t> SeedCodec() {
  return {"unsigned integer",
          [](const nlohmann::json& value, std::uint64_t& out) -> std::optional<ValueError> {
            if (value.is_number_unsigned()) {
              out = value.get<std::uint64_t>();
              return std::nullopt;
            }
            if (value.is_number_integer()) {
              return ValueError{IssueKind::kOutOfRange,
                                "expected an unsigned integer, got " + DescribeValue(value)};
            }
            return WrongType("an unsigned integer", value);
          },
          [](const std::uint64_t& value) { return nlohmann::json(value); }};
}

}  // namespace lancer::json
