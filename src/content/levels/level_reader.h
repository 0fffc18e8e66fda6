#pragma once
// Reading level files: every problem found, each naming the file, the entry (index and id), the key and
// its line and column. Never throws on any input; does not log.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_file.h"
#include "platform/json/parse.h"
#include "platform/util/result.h"

namespace lancer::content {

/// One problem of a level file.
struct LevelIssue {
  enum class Severity { kError, kWarning };
  Severity severity = Severity::kError;
  std::optional<std::size_t> entry;  ///< index in "objects", when the problem is in an entry
  std::string id;                    ///< that entry's id, when it has one
  std::string kind;                  ///< that entry's kind, when known
  std::string key;                   ///< the key at fault, or "" for the whole entry or file
  std::optional<json::TextPosition> where;
  std::string message;     ///< what is wrong
  std::string suggestion;  ///< for unknown keys and kinds: the nearest known one, or ""

  /// `<file>:<line>:<column>: error: entry 3 (wall "left"), key "rotation": <message>`, with the parts
  /// that are unknown left out and ` (did you mean "<suggestion>"?)` appended when there is one.
  std::string ToString(std::string_view file) const;
};

/// What one read found.
struct LevelRead {
  /// The level, when it was read without errors.
  std::optional<LevelFile> level;
  /// Errors in file order.
  std::vector<LevelIssue> issues;
  /// The file could not be read or is not JSON (or is over the size or depth limit).
  bool unreadable = false;
};

/// Bounds on level files: 1 MiB, nesting 16.
json::Limits LevelLimits();

/// Reads the text of a level file; `name` is what messages call it.
LevelRead ReadLevel(std::string_view text, std::string_view name);
/// Reads a level file from disk; messages call it by its path.
LevelRead ReadLevel(const std::filesystem::path& file);

/// The level, or an error listing every problem, one ToString line each.
Result<LevelFile> ReadLevelFile(std::string_view text, std::string_view name);
Result<LevelFile> ReadLevelFile(const std::filesystem::path& file);

}  // namespace lancer::content
