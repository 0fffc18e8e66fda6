/*
 * Passes engine messages to one shared spdlog logger and lets callers record what passes through
 * it. Write converts the level and hands the text to the logger, which offers it to each attached
 * sink in turn. The console sink may strip markup before printing, while a capture's sink stores
 * the text unchanged. Captures attach by editing the logger's own sink list, so their lifetime
 * decides what they see.
 */
#include "platform/log/log.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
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
  return spdlog::level::err;
}

// Folds spdlog's wider scale into three levels: critical becomes kError, debug and trace become
// kInfo.
Level FromSpd(spdlog::level::level_enum level) {
  if (level >= spdlog::level::err) return Level::kError;
  if (level == spdlog::level::warn) return Level::kWarning;
  return Level::kInfo;
}

// The console: stderr, with rich-text tags stripped when a person reads it on a terminal.
class ConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  ConsoleSink() : strip_(isatty(STDERR_FILENO) == 1) {}

 protected:
  // base_sink holds its mutex during this call, which is why the inner sink can be the unlocked
  // _st kind.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (!strip_) return inner_->log(msg);
    const std::string plain = StripMarkup(std::string_view(msg.payload.data(), msg.payload.size()));
    // The copied message only views its payload, so `plain` must stay alive until the inner log
    // call returns.
    spdlog::details::log_msg copy = msg;
    copy.payload = plain;
    inner_->log(copy);
  }
  void flush_() override { inner_->flush(); }
  void set_pattern_(const std::string& pattern) override { inner_->set_pattern(pattern); }
  // The inner sink does the formatting, so a formatter kept here would have no effect on the
  // output.
  void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override {
    inner_->set_formatter(std::move(formatter));
  }

 private:
  std::shared_ptr<spdlog::sinks::stderr_color_sink_st> inner_ =
      std::make_shared<spdlog::sinks::stderr_color_sink_st>();
  bool strip_;
};

}  // namespace

std::string StripMarkup(std::string_view message) {
  static constexpr std::string_view kTags[] = {"color", "b", "i", "size"};
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size();) {
    bool tag = false;
    if (message[i] == '<') {
      const std::size_t close = message.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view inside = message.substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
        const std::string_view name = inside.substr(0, inside.find('='));
        const bool known = std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags);
        // An end tag has no value; a start tag's value follows "=".
        if (known && (name.size() == inside.size() || message[i + 1] != '/')) {
          tag = true;
          i = close + 1;
        }
      }
    }
    // Copies one character, not the whole bracket, so a later tag is still found: "a < b <i>c"
    // becomes "a < b c".
    if (!tag) out.push_back(message[i++]);
  }
  return out;
}

class ScopedCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Entry> Entries() {
    // The same mutex guards sink_it_, which must not lock it again because std::mutex is not
    // recursive.
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    entries_.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<Entry> entries_;
};

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("lancer", std::make_shared<ConsoleSink>());
    created->set_pattern("[%l] %v");
    created->set_level(spdlog::level::info);
    return created;
  }();
  return *logger;
}

void Write(Level level, std::string_view message) {
  // The "{}" format keeps braces in the message as plain text.
  Logger().log(ToSpd(level), "{}", message);
}

ScopedCapture::ScopedCapture() : sink_(std::make_shared<Sink>()) {
  // spdlog walks this list without a lock, hence the rule against logging meanwhile.
  Logger().sinks().push_back(sink_);
}

ScopedCapture::~ScopedCapture() {
  auto& sinks = Logger().sinks();
  // Matches by pointer, so overlapping captures can end in any order.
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
