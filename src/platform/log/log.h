#pragma once
// The engine's log: one process-wide spdlog logger named "lancer". Everything the system prints as
// diagnostics goes through here, so tests and the trace writer can attach sinks to see it.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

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

/// One captured log line.
struct Entry {
  Level level;
  std::string message;
};

/// A sink that keeps every line in memory. Thread-safe.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  /// A copy of the lines captured so far, oldest first.
  std::vector<Entry> Entries();
  /// True when some captured line of `level` contains `text`.
  bool Contains(Level level, std::string_view text);
  void Clear();

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  std::vector<Entry> entries_;
};

/// Attaches a CaptureSink to the logger for its lifetime; tests create one per case.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  CaptureSink& Sink() { return *sink_; }
  std::vector<Entry> Entries() { return sink_->Entries(); }
  bool Contains(Level level, std::string_view text) { return sink_->Contains(level, text); }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace lancer::log
