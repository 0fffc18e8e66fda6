#pragma once
// The engine's log: one process-wide spdlog logger named "lancer". Everything the system prints as
// diagnostics goes through here, so tests and the trace writer can attach sinks to see it. spdlog stays
// out of this header: nearly every file includes it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace lancer::log {

enum class Level { kInfo, kWarning, kError };

/// The shared logger. Thread-safe; created on first use with a console sink on stderr.
spdlog::logger& Logger();

/// Writes one line. Thread-safe.
void Write(Level level, std::string_view message);

inline void Info(std::string_view message) {
  Write(Level::kInfo, message);
}
inline void Warning(std::string_view message) {
  Write(Level::kWarning, message);
}
inline void Error(std::string_view message) {
  Write(Level::kError, message);
}

/// `message` without the rich-text tags the game's texts carry for the engine's console (`<color=lime>`,
/// `</color>`, `<b>`, `<i>`, `<size=20>` and their ends); anything else in angle brackets is kept. The
/// console sink strips them when stderr is a terminal; captures and traces keep the text as logged.
std::string StripMarkup(std::string_view message);

/// One captured log line.
struct Entry {
  Level level;
  std::string message;
};

/// Keeps every line logged while it lives, in memory; tests create one per case. Reading is
/// thread-safe; create and destroy it while no other thread logs.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  /// A copy of the lines captured so far, oldest first.
  std::vector<Entry> Entries() const;
  /// True when some captured line of `level` contains `text`.
  bool Contains(Level level, std::string_view text) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace lancer::log
