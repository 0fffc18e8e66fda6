/*
 * Sends log lines through one lazily created spdlog logger and lets captures listen in on it.
 * Write maps the level and hands the text to the logger, which passes it to its sinks. A
 * ScopedCapture adds its own sink on construction and takes it out on destruction, so it sees just
 * the lines logged in between.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace lancer::log {
namespace {

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::kInfo:
      return spdlog::level::info;
    case Level::kWarning:
      return spdlog::level::warn;
    case Level::kError:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enum; it is logged as an error so that the level filter
  // cannot hide it.
  return spdlog::level::err;
}

Level FromSpd(spdlog::level::level_enum level) {
  // Critical also counts as an error here, since it ranks above err.
  if (level >= spdlog::level::err) return Level::kError;
  if (level == spdlog::level::warn) return Level::kWarning;
  return Level::kInfo;
}

}  // namespace

class ScopedCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Entry> Entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 protected:
  // base_sink already holds mutex_ when it calls this, so locking again would deadlock. The
  // payload is a view into the caller's message and must be copied.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    entries_.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<Entry> entries_;
};

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created =
        std::make_shared<spdlog::logger>("lancer", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    created->set_pattern("[%l] %v");
    created->set_level(spdlog::level::info);
    return created;
  }();
  return *logger;
}

void Write(Level level, std::string_view message) {
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  Logger().log(ToSpd(level), "{}", message);
}

ScopedCapture::ScopedCapture() : sink_(std::make_shared<Sink>()) {
  Logger().sinks().push_back(sink_);
}

ScopedCapture::~ScopedCapture() {
  auto& sinks = Logger().sinks();
  // Matches by pointer, so overlapping captures each remove only their own sink.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<Entry> ScopedCapture::Entries() const {
  return sink_->Entries();
}

bool ScopedCapture::Contains(Level level, std::string_view text) const {
  const std::vector<Entry> entries = sink_->Entries();
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

void ScopedCapture::Clear() {
  sink_->Clear();
}

}  // namespace lancer::log
