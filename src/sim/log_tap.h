#pragma once
// Puts the engine's log lines into the run trace while it lives.

#include <memory>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace lancer::sim {

class Trace;

/// Attaches a sink to the engine's logger that adds every line to `trace` as source "log", kind
/// "info", "warning" or "error", fields {"message"}. With `muteConsole` the logger's other sinks are
/// taken off for the tap's lifetime (the command line prints a summary instead of every line). Create and
/// destroy it while no other thread logs.
class LogTap {
 public:
  LogTap(Trace& trace, bool muteConsole);
  ~LogTap();
  LogTap(const LogTap&) = delete;
  LogTap& operator=(const LogTap&) = delete;

 private:
  std::shared_ptr<spdlog::sinks::sink> sink_;
  std::vector<std::shared_ptr<spdlog::sinks::sink>> muted_;
};

}  // namespace lancer::sim
