#pragma once
// Where the keys of a level file sit in its text, so that a problem found after parsing can name its
// line and column.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/parse.h"

namespace lancer::content {

/// Positions of the parts of a level file that messages point at. Keys are located at their opening
/// quote, entries at their opening brace. When an object repeats a key, the last one counts, as in
/// parsing.
struct KeyPositions {
  std::map<std::string, json::TextPosition, std::less<>> root;                    ///< keys of the root object
  std::vector<json::TextPosition> entries;                                        ///< elements of "objects"
  std::vector<std::map<std::string, json::TextPosition, std::less<>>> entryKeys;  ///< their keys
};

/// Scans `text`, which must already have parsed as JSON (anything else gives what was found before the
/// fault). One pass; needs no stack beyond a constant amount for any nesting. Never throws except on
/// memory exhaustion.
KeyPositions LocateKeys(std::string_view text);

}  // namespace lancer::content
