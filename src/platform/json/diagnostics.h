#pragma once
// What a read of a JSON value over a record found wrong. Reading never logs: the caller decides whether
// the issues are warnings in a log, lines of a linter report or failures of a test.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lancer::json {

/// Kinds of issue a read reports.
enum class IssueKind {
  kUnknownKey,    ///< the key names no field of the record; the value was ignored
  kWrongType,     ///< the JSON type does not fit the field; the field kept its value
  kOutOfRange,    ///< a number of the right type that the field cannot hold; the field kept its value
  kRefused,       ///< a custom field's reader did not accept the value; the field kept its value
  kUnknownValue,  ///< a text outside the vocabulary of its field (found by checkers, not by reads)
};

/// Short lower-case name of a kind ("unknown key", "wrong type", ...), for reports.
std::string_view IssueKindName(IssueKind kind);

/// One issue, located by its key path: keys joined by '.', array elements as "[i]" (zero-based), e.g.
/// "Main_Control_Switch.All_Banner_Status" or "Levels[3].Name". The root record's path is whatever the
/// caller passed to the read, usually empty.
struct Issue {
  using Kind = IssueKind;

  Kind kind = Kind::kWrongType;
  std::string path;
  std::string message;     ///< what is wrong, without the path
  std::string suggestion;  ///< for unknown keys: the nearest known key of that record, or empty

  /// One line: "<path>: <message>", plus ` (did you mean "<suggestion>"?)` when there is a suggestion.
  /// An empty path prints as "(root)".
  std::string ToString() const;
};

/// The issues of one or more reads, in the order found. Plain value type; not thread-safe.
class Diagnostics {
 public:
  void Add(Issue issue) { issues_.push_back(std::move(issue)); }
  void Clear() { issues_.clear(); }

  const std::vector<Issue>& Issues() const { return issues_; }
  bool Empty() const { return issues_.empty(); }
  std::size_t Size() const { return issues_.size(); }
  std::size_t Count(IssueKind kind) const;

  /// The first issue at exactly `path`, or nullptr. The pointer is valid until the next Add or Clear.
  const Issue* Find(std::string_view path) const;

  /// Every issue formatted by Issue::ToString, in order.
  std::vector<std::string> Lines() const;

 private:
  std::vector<Issue> issues_;
};

/// The candidate nearest to `key`, for "did you mean" hints, or empty when none is close. A candidate that
/// differs only in letter case always counts as close; otherwise close means at most
/// min(3, max(1, key length / 3)) single-character insertions, deletions, substitutions or swaps of
/// neighbours. Ties go to the earlier candidate.
std::string NearestKey(std::string_view key, const std::vector<std::string_view>& candidates);

}  // namespace lancer::json
