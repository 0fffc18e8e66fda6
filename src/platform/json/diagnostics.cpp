#include "platform/json/diagnostics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace lancer::json {

std::string_view IssueKindName(IssueKind kind) {
  switch (kind) {
    case IssueKind::kUnknownKey:
      return "unknown key";
    case IssueKind::kWrongType:
      return "wrong type";
    case IssueKind::kOutOfRange:
      return "out of range";
    case IssueKind::kRefused:
      return "refused";
    case IssueKind::kUnknownValue:
      return "unknown value";
  }
  return "issue";
}

std::string Issue::ToString() const {
  std::string line = path.empty() ? std::string("(root)") : path;
  line += ": ";
  line += message;
  if (!suggestion.empty()) {
    line += " (did you mean \"";
    line += suggestion;
    line += "\"?)";
  }
  return line;
}

std::size_t Diagnostics::Count(IssueKind kind) const {
  return static_cast<std::size_t>(std::count_if(issues_.begin(), issues_.end(),
                                                [kind](const Issue& issue) { return issue.kind == kind; }));
}

const Issue* Diagnostics::Find(std::string_view path) const {
  for (const Issue& issue : issues_) {
    if (issue.path == path) return &issue;
  }
  return nullptr;
}

std::vector<std::string> Diagnostics::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(issues_.size());
  for (const Issue& issue : issues_) lines.push_back(issue.ToString());
  return lines;
}

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Optimal string alignment distance: Levenshtein plus swaps of neighbours, since "Sqaure" for "Square"
// is the typo people actually make. Only whether it is within `limit` matters, so three rows suffice and
// the search stops once every way through is past the limit; returns limit + 1 then. The rows are kept
// between calls: a document full of unknown keys asks for thousands of these.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t cols = b.size() + 1;
  thread_local std::vector<std::size_t> rows;
  rows.resize(3 * cols);
  std::size_t* before = rows.data();      // row i - 2
  std::size_t* previous = before + cols;  // row i - 1
  std::size_t* current = previous + cols;
  for (std::size_t j = 0; j < cols; ++j) previous[j] = j;
  std::size_t previousMin = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t rowMin = i;
    for (std::size_t j = 1; j < cols; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t value = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        value = std::min(value, before[j - 2] + 1);
      current[j] = value;
      rowMin = std::min(rowMin, value);
    }
    // A later row is at least the smaller of this row's least and the last row's least plus one.
    if (rowMin > limit && previousMin >= limit) return limit + 1;
    previousMin = rowMin;
    std::size_t* reused = before;
    before = previous;
    previous = current;
    current = reused;
  }
  return std::min(previous[cols - 1], limit + 1);
}

}  // namespace

std::string NearestKey(std::string_view key, const std::vector<std::string_view>& candidates) {
  for (std::string_view candidate : candidates) {
    if (EqualIgnoringCase(key, candidate)) return std::string(candidate);
  }
  const std::size_t allowed = std::min<std::size_t>(3, std::max<std::size_t>(1, key.size() / 3));
  // A cheap lower bound first: an edit changes the count of at most two letters by one each (a swap
  // none), so half the letters the two spellings do not share bounds the distance from below. Most keys
  // of a document full of unknown ones fail here without the table.
  std::array<std::int16_t, 256> counts{};
  for (const char c : key) ++counts[static_cast<unsigned char>(c)];
  const auto letterGap = [&](std::string_view candidate) {
    // Letters of the candidate that find an unused one of the key; the rest differ.
    std::size_t shared = 0;
    for (const char c : candidate) {
      if (counts[static_cast<unsigned char>(c)]-- > 0) ++shared;
    }
    for (const char c : candidate) ++counts[static_cast<unsigned char>(c)];
    return (key.size() + candidate.size() - 2 * shared + 1) / 2;
  };
  std::size_t best = std::numeric_limits<std::size_t>::max();
  std::string_view bestCandidate;
  for (std::string_view candidate : candidates) {
    // The length difference alone bounds the distance from below; skip hopeless candidates early.
    const std::size_t gap =
        key.size() > candidate.size() ? key.size() - candidate.size() : candidate.size() - key.size();
    // Only a nearer candidate than the best so far changes the answer (an exact one returned above).
    const std::size_t limit = best <= allowed ? best - 1 : allowed;
    if (gap > limit || letterGap(candidate) > limit) continue;
    const std::size_t distance = EditDistance(key, candidate, limit);
    if (distance <= allowed && distance < best) {
      best = distance;
      bestCandidate = candidate;
    }
  }
  return std::string(bestCandidate);
}

}  // namespace lancer::json
