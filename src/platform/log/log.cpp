#include "platform/log/log.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>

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
  return spdlog::level::err;
}

Level FromSpd(spdlog::level::level_enum level) {
  if (level >= spdlog::level::err) return Level::kError;
  if (level == spdlog::level::warn) return Level::kWarning;
  return Level::kInfo;
}

}  // namespace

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
  Logger().log(ToSpd(level), "{}", message);
}

std::vector<Entry> CaptureSink::Entries() {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool CaptureSink::Contains(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void CaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
  entries_.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
}

ScopedCapture::ScopedCapture() : sink_(std::make_shared<CaptureSink>()) {
  Logger().sinks().push_back(sink_);
}

ScopedCapture::~ScopedCapture() {
  auto& sinks = Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

}  // namespace lancer::log
