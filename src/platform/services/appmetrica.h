#pragma once
// Simulation of AppMetrica: named events with an optional JSON value, kept in a buffer until flushed,
// ad revenue and errors. Every report is recorded as service "appmetrica".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lancer::services {

class ServiceHub;

/// AppMetrica's ad types.
enum class AppMetricaAdType { kNative, kBanner, kRewarded, kInterstitial, kMrec, kOther };

/// The type's name as the SDK reports it ("NATIVE", "BANNER", ...).
const char* AppMetricaAdTypeName(AppMetricaAdType type);

/// One ad revenue report. Fields left empty are not sent.
struct AppMetricaAdRevenue {
  double adRevenue = 0;
  std::string currency;
  std::optional<AppMetricaAdType> adType;
  std::optional<std::string> adNetwork;
  std::optional<std::string> adUnitId;
  std::optional<std::string> adUnitName;
  std::optional<std::string> adPlacementId;
  std::optional<std::string> adPlacementName;
  std::optional<std::string> precision;
  std::optional<std::string> payload;
};

/// Main thread only, as the program calls it.
/// Records: "report-event" {name[, json]}, "flush" {events}, "ad-revenue" {the set fields},
/// "report-error" {condition, message}.
class AppMetricaService {
 public:
  explicit AppMetricaService(ServiceHub& hub) : hub_(hub) {}
  AppMetricaService(const AppMetricaService&) = delete;
  AppMetricaService& operator=(const AppMetricaService&) = delete;

  /// An event without a value; buffered until the next flush.
  void ReportEvent(std::string_view name);
  /// An event whose value is the JSON text `json`, recorded as given (the SDK does not repair it).
  void ReportEvent(std::string_view name, std::string_view json);
  /// Sends the buffered events now; records how many there were (possibly none).
  void SendEventsBuffer();
  /// Events reported since the last flush.
  std::size_t BufferedEvents() const { return buffered_; }

  /// Ad revenue is sent at once, outside the event buffer.
  void ReportAdRevenue(const AppMetricaAdRevenue& revenue);
  /// An error with the condition text that groups it (e.g. where it was caught); sent at once.
  void ReportError(std::string_view condition, std::string_view message);

 private:
  ServiceHub& hub_;
  std::size_t buffered_ = 0;
};

}  // namespace lancer::services
