/*
 * Simulates Firebase on top of the hub: calls are recorded, and the profile supplies outcomes
 * after its latencies. Remote config values move in stages, from the profile into fetched_ by a
 * fetch and from there into active_ by an activation, which also writes them to a JSON file for
 * the next run's constructor to read. GetValue sees the active values first and the defaults
 * second, so a fetch alone changes nothing for readers. The maps and the fetch info are shared
 * under a mutex, the dependency check finishes on a worker thread, and analytics calls end in hub
 * records.
 */
#include "platform/services/firebase.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/json/parse.h"
#include "platform/log/log.h"
#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

constexpr const char* kKeptFileName = "firebase_remote_config.json";

// Counts from the start of 2026 in UTC, with negative input taken as 0. For 90061.5 seconds, one
// day goes into the date and the remaining 3661.5 seconds into the time: 2026-01-02T01:01:01.500Z.
std::string IsoTime(double realSeconds) {
  using namespace std::chrono;
  constexpr sys_days kEpoch = year{2026} / January / 1;
  // Rounding to milliseconds before the split lets a carry reach the larger fields: 59.9996
  // seconds becomes 00:01:00.000, not a 60th second.
  const auto at =
      sys_time<milliseconds>(kEpoch) + milliseconds(std::llround(std::max(0.0, realSeconds) * 1000));
  const sys_days day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> time(at - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

// An empty path tells the callers that there is no data folder and nothing is to be read or kept.
std::filesystem::path KeptFile(const ServiceHub& hub) {
  return hub.DataDir().empty() ? std::filesystem::path() : hub.DataDir() / kKeptFileName;
}

Result<std::map<std::string, std::string>> LoadKept(const std::filesystem::path& file) {
  Result<nlohmann::json> parsed = json::ParseFile(file);
  if (!parsed) return Error{parsed.GetError().message};
  const nlohmann::json& document = parsed.Value();
  // The order matters: operator[] on a const json object has undefined behaviour for a missing
  // key, so contains() must come first.
  if (!document.is_object() || !document.contains("values") || !document["values"].is_object()) {
    return Error{file.string() + ": no object under \"values\""};
  }
  std::map<std::string, std::string> values;
  for (auto it = document["values"].begin(); it != document["values"].end(); ++it) {
    // One value that is not text rejects the whole file, so a partial set is never returned.
    if (!it.value().is_string()) return Error{file.string() + ": value of \"" + it.key() + "\" is not text"};
    values[it.key()] = it.value().get<std::string>();
  }
  return values;
}

// A crash mid-write must leave the previous file whole, so write beside it and rename over it.
void StoreKept(const std::filesystem::path& file, const std::map<std::string, std::string>& values) {
  // Staying in the same folder keeps both names on one file system, which a rename needs.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename; Windows can refuse to rename a file
    // that is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The default error handler throws on text that is not valid UTF-8; this one writes a
    // replacement character instead.
    out << nlohmann::json{{"values", values}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
    // Buffered output can fail as late as the flush, for instance on a full disk, so the stream is
    // tested after it.
    out.flush();
    if (!out) {
      log::Warning("Firebase remote config: cannot write " + temp.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  if (error) log::Warning("Firebase remote config: cannot replace " + file.string() + ": " + error.message());
}

const char* DependencyStatusName(DependencyStatus status) {
  return status == DependencyStatus::kAvailable ? "available" : "unavailable-other";
}

}  // namespace

// Case is ignored, so "Yes" and "ON" are true; other text, such as "2", " true" with its space or
// nothing at all, is false.
bool ConfigValue::BooleanValue() const {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

// Reads the leading number and ignores what follows: "12abc" gives 12. Text with no number leaves
// end at begin and gives 0, as do "nan" and "1e999", which overflows to infinity.
double ConfigValue::DoubleValue() const {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  return end == begin || !std::isfinite(value) ? 0.0 : value;
}

FirebaseRemoteConfig::FirebaseRemoteConfig(ServiceHub& hub) : hub_(hub) {
  const std::filesystem::path file = KeptFile(hub_);
  if (file.empty()) return;
  std::error_code error;
  // A folder the user cannot search makes exists() fail: a warning, not an end of the run.
  const bool exists = std::filesystem::exists(file, error);
  if (error) {
    log::Warning("Firebase remote config: cannot look for the values kept by an earlier run in " +
                 file.string() + ": " + error.message());
    return;
  }
  if (!exists) return;
  Result<std::map<std::string, std::string>> kept = LoadKept(file);
  if (!kept) {
    log::Warning("Firebase remote config: ignoring the values kept by an earlier run: " +
                 kept.GetError().message);
    return;
  }
  // No lock is needed, as no other thread can know the object during construction. Restored values
  // take precedence over defaults before this run has fetched anything.
  active_ = std::move(kept).Value();
}

void FirebaseRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                            std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    // The map is replaced, not merged: a default missing from the new set is gone.
    defaults_ = std::move(defaults);
  }
  hub_.Record("firebase", "set-defaults");
  hub_.After(0, [done = std::move(done)] {
    if (done) done();
  });
}

void FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void()> done) {
  const FirebaseProfile& profile = hub_.Profile().firebase;
  hub_.Record("firebase", "fetch",
              {{"outcome", profile.fetchOutcome}, {"cacheExpirationSeconds", cacheExpirationSeconds}});
  // The outcome is the profile's at completion, so it can differ from the one recorded with the
  // request.
  hub_.After(profile.fetchLatencySeconds, [this, done = std::move(done)] {
    const FirebaseProfile& current = hub_.Profile().firebase;
    {
      std::lock_guard lock(mutex_);
      if (current.fetchOutcome == "success") {
        fetched_ = current.values;
        unactivated_ = true;
        info_.fetchTime = IsoTime(hub_.Now());
        info_.lastFetchStatus = LastFetchStatus::kSuccess;
      } else if (current.fetchOutcome == "throttled") {
        // A failed fetch leaves fetched_, unactivated_ and fetchTime alone, so values from an
        // earlier success can still be activated.
        info_.lastFetchStatus = LastFetchStatus::kFailure;
        info_.lastFetchFailureReason = FetchFailureReason::kThrottled;
        info_.throttledEndTime = current.throttledUntil;
      } else if (current.fetchOutcome == "pending") {
        info_.lastFetchStatus = LastFetchStatus::kPending;
      } else {
        if (current.fetchOutcome != "failure") {
          log::Warning("Firebase profile: unknown fetch outcome \"" + current.fetchOutcome + "\", failing");
        }
        info_.lastFetchStatus = LastFetchStatus::kFailure;
        info_.lastFetchFailureReason = FetchFailureReason::kError;
      }
    }
    hub_.Record("firebase", "fetch-completed", {{"outcome", current.fetchOutcome}});
    // The callback carries no outcome and runs after failures too; the caller learns the result
    // from Info().
    if (done) done();
  });
}

RemoteConfigInfo FirebaseRemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
  hub_.Record("firebase", "activate");
  hub_.After(hub_.Profile().firebase.activateLatencySeconds, [this, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      // Without a successful fetch since the last activation, nothing is copied or written and the
      // callback gets false.
      if (unactivated_) {
        // Compared before the copy, which would make both sides equal. Fetching the same values
        // again gives false, yet the file is still written.
        changed = fetched_ != active_;
        active_ = fetched_;
        unactivated_ = false;
        const std::filesystem::path file = KeptFile(hub_);
        if (!file.empty()) StoreKept(file, active_);
      }
    }
    hub_.Record("firebase", "activated", {{"changed", changed}});
    if (done) done(changed);
  });
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // The map's find takes a std::string, so the view is copied into one.
  const std::string name(key);
  // Presence decides, not content: an active value of empty text still hides a default for the
  // same key.
  if (auto found = active_.find(name); found != active_.end()) return {found->second};
  if (auto found = defaults_.find(name); found != defaults_.end()) return {found->second};
  return {};
}

FirebaseApp::FirebaseApp(ServiceHub& hub) : hub_(hub), remoteConfig_(hub) {}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  hub_.Record("firebase", "check-dependencies");
  const FirebaseProfile& profile = hub_.Profile().firebase;
  // Decided at the call, unlike a fetch outcome: a profile change during the latency has no effect
  // on it.
  const DependencyStatus status =
      profile.dependenciesAvailable ? DependencyStatus::kAvailable : DependencyStatus::kUnavailableOther;
  // Timed by the world's clock, then handed to a worker, as the real continuation runs off the main thread.
  hub_.After(profile.dependencyCheckLatencySeconds, [this, status, done = std::move(done)]() mutable {
    hub_.RunOnWorker([this, status, done = std::move(done)] {
      hub_.Record("firebase", "dependencies-checked", {{"status", DependencyStatusName(status)}});
      if (done) done(status);
    });
  });
}

void FirebaseApp::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParameter& parameter : parameters) {
    // index() picks the name by position, so this list must follow the order of the variant's
    // alternatives, and a new alternative needs a name here to keep the index inside the array.
    static constexpr const char* kTypes[] = {"long", "double", "string"};
    nlohmann::json value = std::visit([](const auto& held) { return nlohmann::json(held); }, parameter.value);
    params.push_back(
        {{"key", parameter.name}, {"type", kTypes[parameter.value.index()]}, {"value", std::move(value)}});
  }
  hub_.Record("firebase", "log-event", {{"name", name}, {"params", std::move(params)}});
}

void FirebaseApp::SetConsent(
    const std::map<firebase_analytics::ConsentType, firebase_analytics::ConsentStatus>& consent) {
  // Starting from an object makes an empty consent map record {} rather than null.
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [type, status] : consent)
    fields[std::string(firebase_analytics::ConsentTypeName(type))] =
        status == firebase_analytics::ConsentStatus::kGranted ? "granted" : "denied";
  hub_.Record("firebase", "set-consent", std::move(fields));
}

std::string_view firebase_analytics::ConsentTypeName(ConsentType type) {
  switch (type) {
    case ConsentType::kAnalyticsStorage:
      return "analytics_storage";
    case ConsentType::kAdStorage:
      return "ad_storage";
    case ConsentType::kAdUserData:
      return "ad_user_data";
    case ConsentType::kAdPersonalization:
      return "ad_personalization";
  }
  // Reached by a value that matches no case, which a cast can produce; without it the function
  // would end with no return value.
  return "analytics_storage";
}

void FirebaseApp::SetAnalyticsCollectionEnabled(bool enabled) {
  analyticsEnabled_ = enabled;
  hub_.Record("firebase", "analytics-collection", {{"enabled", enabled}});
}

}  // namespace lancer::services
