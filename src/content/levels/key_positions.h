#pragma once
// Where the keys of a level file sit in its text, so that a problem found after parsing can name its
// line and column.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/parse.h"

namespace lancer::content {

/// Positions of the parts of a level file that messages point at. Keys are located at their opening
/// quote, entries at their opening brace. When an object repeats a key, the last one counts, as in
/// parsing, and the repeat is listed.
struct KeyPositions {
  /// A key given twice in the root object or in an entry.
  struct Repeat {
    std::optional<std::size_t> entry;  ///< none: the root object
    std::string key;
    json::TextPosition first;
    json::TextPosition again;
  };
  std::map<std::string, json::TextPosition, std::less<>> root;                    ///< keys of the root object
  std::vector<json::TextPosition> entries;                                        ///< elements of "objects"
  std::vector<std::map<std::string, json::TextPosition, std::less<>>> entryKeys;  ///< their keys
  std::vector<Repeat> repeats;                                                    ///< in text order
};

/// Scans `text`, which must already have parsed as JSON (anything else gives what was found before the
/// fault). One pass; needs no stack beyond a constant amount for any nesting. Never throws except on
/// memory exhaustion.
KeyPositions LocateKeys(std::string_view text);

}  // namespace lancer::content
