#pragma once
// Writing JSON whose strings may hold any bytes (keys typed by a user, file names, messages carrying
// paths): nlohmann's dump throws on invalid UTF-8, which would end the program at the last moment.

#include <string>

#include <nlohmann/json.hpp>

namespace lancer::json {

/// `value` as JSON text (`indent` as in nlohmann's dump: -1 for one line) that is always valid UTF-8:
/// every invalid sequence in a string is written as U+FFFD. `replaced`, when given, is set to whether any
/// was. Never throws except on memory exhaustion. Thread-safe.
std::string DumpUtf8(const nlohmann::json& value, int indent = -1, bool* replaced = nullptr);

}  // namespace lancer::json
