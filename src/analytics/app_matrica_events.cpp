/*
 * Sends named events with nested JSON to the AppMetrica service, which is looked up in the world's
 * ServiceHub on each call. The JSON is built in one shared string and handed to ReportEvent at
 * once, because the next build overwrites it. The Log_ operations end by flushing the service's
 * buffer, while ReportCustomEvent leaves that to others.
 */
#include "analytics/app_matrica_events.h"

#include "platform/engine/world.h"
#include "platform/services/appmetrica.h"
#include "platform/services/service_hub.h"

namespace lancer::analytics {
namespace {

services::AppMetricaService& AppMetrica(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().AppMetrica();
}

// Design and progression events are the same report; the flush happens even when there is nothing to send.
void SendGameEvent(engine::World& world, Texts data) {
  services::AppMetricaService& appMetrica = AppMetrica(world);
  if (!AppMatricaEvents::IsNullOrEmpty(data)) {
    appMetrica.ReportEvent(AppMatricaEvents::Name(AppMatricaEvents::AnalyticsType::GameEvents),
                           AppMatricaEvents::GetJsonFromParams(data));
  }
  appMetrica.SendEventsBuffer();
}

}  // namespace

const char* AppMatricaEvents::Name(AnalyticsType type) {
  return type == AnalyticsType::Extra ? "Extra" : "GameEvents";
}

const char* AppMatricaEvents::Name(AdFormat format) {
  // The order must follow the numbers of AdFormat, as the enum value is the index: Max_MREC is 3
  // and finds the fourth entry.
  static constexpr const char* kNames[] = {"Admob_Banner",   "Max_Banner",         "Admob_SquareBanner",
                                           "Max_MREC",       "Admob_Interstitial", "Max_Interstitial",
                                           "Admob_Rewarded", "Max_Rewarded",       "AppOpen"};
  // The unsigned cast turns a negative value into a huge one, so one comparison catches both ends
  // and gives an empty name.
  const auto index = static_cast<unsigned>(format);
  return index < std::size(kNames) ? kNames[index] : "";
}

void AppMatricaEvents::Log_Design_Event(engine::World& world, Texts data) {
  SendGameEvent(world, data);
}

void AppMatricaEvents::Log_Progression_Event(engine::World& world, Texts data) {
  SendGameEvent(world, data);
}

void AppMatricaEvents::Log_AppMatrica_Ad_Event(engine::World& world, AdFormat AdType,
                                               std::string_view EventName) {
  const std::string_view texts[] = {Name(AdType), EventName};
  services::AppMetricaService& appMetrica = AppMetrica(world);
  appMetrica.ReportEvent("Ads_Placements", GetJsonFromParams(texts));
  appMetrica.SendEventsBuffer();
}

void AppMatricaEvents::ReportCustomEvent(engine::World& world, AnalyticsType type, Texts data) {
  if (IsNullOrEmpty(data)) return;
  AppMetrica(world).ReportEvent(Name(type), GetJsonFromParams(data));
}

const std::string& AppMatricaEvents::GetJsonFromParams(Texts data) {
  // The build clears the shared string first, so a caller that needs the text for longer must copy
  // it.
  BuildJsonFromParams(stringBuilder, data);
  return stringBuilder;
}

}  // namespace lancer::analytics
