/*
 * Copies each line of the engine's logger into the run trace by adding a sink to it for the
 * lifetime of a LogTap.
 */
#include "sim/log_tap.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "platform/log/log.h"
#include "sim/trace.h"

namespace lancer::sim {
namespace {

class TraceSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit TraceSink(Trace& trace) : trace_(trace) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const char* kind = msg.level >= spdlog::level::err    ? "error"
                       : msg.level == spdlog::level::warn ? "warning"
                                                          : "info";
    // The payload is a view with a length, so it is copied into a string of its own.
    trace_.Add("log", kind, {{"message", std::string(msg.payload.data(), msg.payload.size())}});
  }
  void flush_() override {}

 private:
  Trace& trace_;
};

}  // namespace

LogTap::LogTap(Trace& trace, bool muteConsole) : sink_(std::make_shared<TraceSink>(trace)) {
  auto& sinks = log::Logger().sinks();
  if (muteConsole) {
    // The other sinks are kept here, since clearing the logger's list drops its references to
    // them.
    muted_ = sinks;
    sinks.clear();
  }
  sinks.push_back(sink_);
}

LogTap::~LogTap() {
  auto& sinks = log::Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  // Without muting, muted_ is empty and this inserts nothing.
  sinks.insert(sinks.begin(), muted_.begin(), muted_.end());
}

}  // namespace lancer::sim
