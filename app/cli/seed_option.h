#pragma once
// `--seed` of the commands that take one, checked here: CLI11's own conversion turns -1 and 2^64 into
// 2^64 - 1 without a word.

#include <cstdint>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace lancer::cli {

/// Adds `--seed` to `command`: a whole number from 0 to 2^64 - 1, handed to `store`; anything else is a
/// usage error naming the text. `description` is the option's help, to which the range is added.
CLI::Option* AddSeedOption(CLI::App& command, std::function<void(std::uint64_t)> store,
                           std::string description);

}  // namespace lancer::cli
