/*
 * Initialises GameAnalytics when the component starts and can send one fixed design event, both
 * through the world's ServiceHub.
 */
#include "analytics/ga_events.h"

#include "platform/engine/world.h"
#include "platform/services/game_analytics.h"
#include "platform/services/service_hub.h"

namespace lancer::analytics {

void GAEvents::Start() {
  GetWorld().GetSystem<services::ServiceHub>().GameAnalytics().Initialize();
}

void GAEvents::EventTest() {
  GetWorld().GetSystem<services::ServiceHub>().GameAnalytics().NewDesignEvent("GA Is Working Properly");
}

}  // namespace lancer::analytics
