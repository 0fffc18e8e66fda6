#pragma once
// AppMetrica event sink: game events and ad placement events as named AppMetrica events carrying nested
// JSON.

#include <initializer_list>
#include <string>
#include <string_view>

#include "analytics/analytics_text.h"

namespace lancer::engine {
class World;
}

namespace lancer::analytics {

/// Class-wide operations only. Main thread only: the JSON is built in one shared text builder, so no
/// operation may run while another is building. `world` names the run whose AppMetrica receives the event.
class AppMatricaEvents {
 public:
  AppMatricaEvents() = delete;

  enum class AnalyticsType { Extra = 0, GameEvents = 1 };
  enum class AdFormat {
    Admob_Banner = 0,
    Max_Banner = 1,
    Admob_SquareBanner = 2,
    Max_MREC = 3,
    Admob_Interstitial = 4,
    Max_Interstitial = 5,
    Admob_Rewarded = 6,
    Max_Rewarded = 7,
    AppOpen = 8,
  };

  /// The member's name exactly as declared ("GameEvents", "Max_MREC", ...).
  static const char* Name(AnalyticsType type);
  static const char* Name(AdFormat format);

  /// With texts: the event "GameEvents" with their nested JSON. Always: flush AppMetrica's buffer.
  static void Log_Design_Event(engine::World& world, Texts data);
  static void Log_Design_Event(engine::World& world, std::initializer_list<std::string_view> data) {
    Log_Design_Event(world, Texts(data.begin(), data.size()));
  }
  /// The same as Log_Design_Event.
  static void Log_Progression_Event(engine::World& world, Texts data);
  static void Log_Progression_Event(engine::World& world, std::initializer_list<std::string_view> data) {
    Log_Progression_Event(world, Texts(data.begin(), data.size()));
  }
  /// The event "Ads_Placements" with {"<format name>":"<EventName>"}, then a flush.
  static void Log_AppMatrica_Ad_Event(engine::World& world, AdFormat AdType, std::string_view EventName);
  /// With texts: the event named after `type` with their nested JSON; no flush. Without: nothing.
  static void ReportCustomEvent(engine::World& world, AnalyticsType type, Texts data);
  static void ReportCustomEvent(engine::World& world, AnalyticsType type,
                                std::initializer_list<std::string_view> data) {
    ReportCustomEvent(world, type, Texts(data.begin(), data.size()));
  }

  /// The nested JSON of `data` (see BuildJsonFromParams), valid until the next build.
  static const std::string& GetJsonFromParams(Texts data);
  static bool IsNullOrEmpty(Texts value) { return value.empty(); }

 private:
  static inline std::string stringBuilder;
};

}  // namespace lancer::analytics
