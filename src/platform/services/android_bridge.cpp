/*
 * Simulates a small set of Android calls by comparing class and method names with fixed strings
 * and answering from the hub's profile. Objects handed out are only a class name plus a counted
 * token, so a later call decides what a handle is by its name. CurrentActivity gives the handle
 * that GetSystemService needs, and that in turn gives the one GetMemoryInfo needs. Figures stored
 * by SetMemory take precedence over the profile's, and the host's fill whatever the profile leaves
 * out. The bridge calls record their outcome with the hub, failures included.
 */
#include "platform/services/android_bridge.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

// These strings serve as type tags: Make stores one in a handle and later calls compare against
// it. A default-constructed handle has an empty name, so it matches none of them.
constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr std::string_view kActivityManagerClass = "android.app.ActivityManager";
constexpr std::string_view kMonetizationClass = "com.vorb.device.VORBMonetization";

// The host's figures in bytes; each stays absent when its line is missing.
void ReadHostMemory(std::optional<std::int64_t>& total, std::optional<std::int64_t>& available) {
  // Where this file cannot be opened, the loop body never runs and both outputs keep the values
  // they came with.
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    std::int64_t kilobytes = 0;
    // Extraction splits at white space, so "MemTotal:  2048 kB" gives the name with its colon and
    // 2048, stored as 2097152 bytes. Lines without a number in second place are skipped.
    if (!(fields >> name >> kilobytes)) continue;
    if (name == "MemTotal:") total = kilobytes * 1024;
    if (name == "MemAvailable:") available = kilobytes * 1024;
  }
}

}  // namespace

// Ties the live count to object lifetime: construction adds one, destruction takes one away.
// Copying is deleted because a copied token would decrement twice for one increment. The count is
// held by shared pointer, so a handle that outlives its bridge can still decrement it.
struct AndroidObject::Token {
  explicit Token(std::shared_ptr<int> count) : live(std::move(count)) { ++*live; }
  ~Token() { --*live; }
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;
  std::shared_ptr<int> live;
};

AndroidObject AndroidBridge::Make(std::string className) {
  AndroidObject object;
  object.className_ = std::move(className);
  object.token_ = std::make_shared<AndroidObject::Token>(live_);
  return object;
}

// Counts tokens, not handles: three copies of one handle share a token and count as 1 until the
// last goes.
int AndroidBridge::LiveObjects() const {
  return *live_;
}

std::optional<AndroidObject> AndroidBridge::CurrentActivity() {
  const bool present = hub_.Profile().android.hasCurrentActivity;
  hub_.Record("android", "current-activity", {{"present", present}});
  if (!present) return std::nullopt;
  return Make(std::string(kActivityClass));
}

// Only one combination of class, method and argument class is answered; every other call gives an
// empty result, yet is still recorded with found set to false.
std::optional<std::string> AndroidBridge::CallStaticString(std::string_view className,
                                                           std::string_view method,
                                                           const AndroidObject& argument) {
  std::optional<std::string> result;
  if (className == kMonetizationClass && method == "getAdvertisingId" &&
      argument.ClassName() == kActivityClass) {
    result = hub_.Profile().android.advertisingId;
  }
  // The result may be the advertising id: the record shows that one came back, never the id itself.
  nlohmann::json fields = {{"class", className}, {"method", method}, {"found", result.has_value()}};
  if (result) fields["length"] = result->size();
  hub_.Record("android", "call-static", std::move(fields));
  return result;
}

std::optional<AndroidObject> AndroidBridge::GetSystemService(const AndroidObject& activity,
                                                             std::string_view name) {
  const bool known = activity.ClassName() == kActivityClass && name == "activity";
  hub_.Record("android", "get-system-service", {{"name", name}, {"found", known}});
  if (!known) return std::nullopt;
  return Make(std::string(kActivityManagerClass));
}

std::optional<MemoryInfo> AndroidBridge::GetMemoryInfo(const AndroidObject& activityManager) {
  if (activityManager.ClassName() != kActivityManagerClass) {
    hub_.Record("android", "memory-info", {{"error", "not an activity manager"}});
    return std::nullopt;
  }
  // Figures from SetMemory win outright, so neither the profile nor the host is consulted once
  // they exist.
  if (memory_) {
    hub_.Record("android", "memory-info", {{"totalMem", memory_->totalMem}, {"availMem", memory_->availMem}});
    return memory_;
  }
  std::optional<std::int64_t> total = hub_.Profile().android.totalMemoryBytes;
  std::optional<std::int64_t> available = hub_.Profile().android.availableMemoryBytes;
  // Each figure falls back separately: a profile with only a total keeps it and takes just the
  // available figure from the host. The host is not read when the profile has both.
  if (!total || !available) {
    std::optional<std::int64_t> hostTotal;
    std::optional<std::int64_t> hostAvailable;
    ReadHostMemory(hostTotal, hostAvailable);
    if (!total) total = hostTotal;
    if (!available) available = hostAvailable;
  }
  if (!total || !available) {
    hub_.Record("android", "memory-info", {{"error", "no memory figures"}});
    return std::nullopt;
  }
  hub_.Record("android", "memory-info", {{"totalMem", *total}, {"availMem", *available}});
  return MemoryInfo{*total, *available};
}

bool AndroidBridge::SetMemory(std::int64_t totalBytes, std::int64_t availableBytes) {
  nlohmann::json fields = {{"totalMem", totalBytes}, {"availMem", availableBytes}};
  // Zero and equal figures pass: (0, 0) and (100, 100) are accepted, (100, 101) is refused. The
  // check comes before the assignment, so a refusal leaves earlier figures in force.
  if (totalBytes < 0 || availableBytes < 0 || availableBytes > totalBytes) {
    fields["error"] = "invalid memory figures";
    hub_.Record("android", "set-memory", std::move(fields));
    return false;
  }
  memory_ = MemoryInfo{totalBytes, availableBytes};
  hub_.Record("android", "set-memory", std::move(fields));
  return true;
}

void AndroidBridge::ShowToast(std::string_view text) {
  toasts_.emplace_back(text);
  hub_.Record("android", "toast", {{"text", text}});
}

}  // namespace lancer::services
