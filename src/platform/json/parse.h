#pragma once
// Parsing JSON text that comes from outside (remote documents, level files, scenarios, profiles) with
// bounds on size and nesting, and errors a person can act on: line, column and what is wrong.
//
// Positions are 1-based; columns count bytes, not characters, so a line with non-ASCII text before the
// error reports a larger column than an editor that counts characters. Lines end at '\n' only.
//
// Duplicate keys in an object are accepted and the last one wins, as in nlohmann/json.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/util/result.h"

namespace lancer::json {

/// Bounds on a document; one that exceeds either is refused whole.
struct Limits {
  /// Largest accepted document, in bytes; exactly this many is still accepted.
  std::size_t maxBytes = 1 << 20;
  /// Deepest accepted nesting: every object or array is one level, the root object or array is level 1,
  /// scalars add none. With 32, a document nested 32 levels deep is accepted and 33 is refused.
  int maxDepth = 32;
};

/// A 1-based line and byte column in a text.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

/// Line and column of the byte at `byteOffset` (0-based). An offset at or past the end names the
/// position just after the last byte, where an "unexpected end of input" points.
TextPosition LineColumn(std::string_view text, std::size_t byteOffset);

/// Structured form of a parse failure, for tools that place a marker in the text.
struct ParseError {
  /// Where the parser gave up: the byte at which it noticed the fault. Both 0 for faults of the
  /// document as a whole (too large).
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;  ///< what is wrong, without the position

  /// "line 3, column 17: syntax error while parsing object - unexpected '}'; expected string literal",
  /// or just the message when there is no position.
  std::string ToString() const;
};

/// Parses `text` as one JSON value; every byte of it must belong to the value or the white space around
/// it (a NUL byte anywhere is an error). On failure the error reads as ParseError::ToString, and `error`, if
/// given, receives the structured form. Invalid UTF-8 inside strings, numbers beyond double range,
/// comments and trailing commas are errors. Needs no stack beyond a constant amount for any nesting.
/// Never throws except on memory exhaustion. Thread-safe.
Result<nlohmann::json> Parse(std::string_view text, const Limits& limits = {}, ParseError* error = nullptr);

/// Reads and parses a file (see ReadTextFile). Every error message starts with the file's path:
/// "<path>: cannot read: <why>" or "<path>: line 3, column 17: ...".
Result<nlohmann::json> ParseFile(const std::filesystem::path& path, const Limits& limits = {});

/// Reads a whole document file of at most `maxBytes`. Anything but a regular file (a folder, a FIFO, a
/// device) is refused without reading, a larger file is refused before it is read, and a file that grows
/// while it is read is refused once past the limit: never more than `maxBytes` + 1 bytes are held.
/// Errors: "cannot read: <why>" or "document is N bytes; the limit is M". Thread-safe.
Result<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace lancer::json
