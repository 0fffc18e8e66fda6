#pragma once
// Finding where a key path of a JSON document sits in its text, so that a problem found after parsing
// (an unknown key, a wrong type, an unknown operation) can name its line and column too.

#include <optional>
#include <string_view>

#include "platform/json/parse.h"

namespace lancer::sim {

/// Position of the value at `path` in `text` (paths as json::Issue writes them: keys joined by '.',
/// array elements as "[i]"; "" is the root). For a key of an object the position is that of the key's
/// opening quote, for an array element that of the element. Nullopt when the text is not valid JSON or
/// has no such path. When an object repeats a key, the last occurrence counts, as in parsing.
/// Thread-safe; never throws.
std::optional<json::TextPosition> LocatePath(std::string_view text, std::string_view path);

}  // namespace lancer::sim
