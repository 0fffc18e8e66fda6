#pragma once
// Whole-number options checked on their text, so that a refusal quotes a limit a person can read (CLI11's
// own range checks print the largest double, 309 digits).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/util/text.h"

namespace lancer::cli {

/// A whole number from `least` to 2147483647.
inline CLI::Validator WholeNumberFrom(int least) {
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        const std::optional<std::int32_t> value = ParseInt32(text);
        if (value && *value >= least) return {};
        return "expected a whole number from " + std::to_string(least) + " to " +
               std::to_string(std::numeric_limits<std::int32_t>::max()) + ", got \"" + text + "\"";
      },
      "INT>=" + std::to_string(least));
}

}  // namespace lancer::cli
