/*
 * Turns analytics reports into hub records under the service name "appmetrica". Both event
 * overloads raise a counter that SendEventsBuffer records and resets; the event contents go to the
 * hub straight away, so the buffer is just that number. Ad revenue and errors bypass the counter.
 */
#include "platform/services/appmetrica.h"

#include <nlohmann/json.hpp>

#include "platform/services/service_hub.h"

namespace lancer::services {

const char* AppMetricaAdTypeName(AppMetricaAdType type) {
  switch (type) {
    case AppMetricaAdType::kNative:
      return "NATIVE";
    case AppMetricaAdType::kBanner:
      return "BANNER";
    case AppMetricaAdType::kRewarded:
      return "REWARDED";
    case AppMetricaAdType::kInterstitial:
      return "INTERSTITIAL";
    case AppMetricaAdType::kMrec:
      return "MREC";
    case AppMetricaAdType::kOther:
      return "OTHER";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "OTHER";
}

void AppMetricaService::ReportEvent(std::string_view name) {
  ++buffered_;
  hub_.Record("appmetrica", "report-event", {{"name", name}});
}

void AppMetricaService::ReportEvent(std::string_view name, std::string_view json) {
  ++buffered_;
  hub_.Record("appmetrica", "report-event", {{"name", name}, {"json", json}});
}

void AppMetricaService::SendEventsBuffer() {
  // The count is copied before the reset because the record needs the old value: after three
  // events a flush records 3, and a second flush records 0.
  const std::size_t events = buffered_;
  buffered_ = 0;
  hub_.Record("appmetrica", "flush", {{"events", events}});
}

void AppMetricaService::ReportAdRevenue(const AppMetricaAdRevenue& revenue) {
  nlohmann::json fields = {{"adRevenue", revenue.adRevenue}, {"currency", revenue.currency}};
  if (revenue.adType) fields["adType"] = AppMetricaAdTypeName(*revenue.adType);
  // An unset field leaves its key out altogether instead of writing null, while a field set to an
  // empty string is still written.
  const auto put = [&fields](const char* key, const std::optional<std::string>& value) {
    if (value) fields[key] = *value;
  };
  put("adNetwork", revenue.adNetwork);
  put("adUnitId", revenue.adUnitId);
  put("adUnitName", revenue.adUnitName);
  put("adPlacementId", revenue.adPlacementId);
  put("adPlacementName", revenue.adPlacementName);
  put("precision", revenue.precision);
  put("payload", revenue.payload);
  hub_.Record("appmetrica", "ad-revenue", std::move(fields));
}

void AppMetricaService::ReportError(std::string_view condition, std::string_view message) {
  hub_.Record("appmetrica", "report-error", {{"condition", condition}, {"message", message}});
}

}  // namespace lancer::services
