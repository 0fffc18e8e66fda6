#include "platform/services/game_analytics.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/service_hub.h"

namespace lancer::services {

void GameAnalyticsService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  hub_.Record("gameanalytics", "initialize");
  const GameAnalyticsProfile& profile = hub_.Profile().gameAnalytics;
  if (profile.readyAfterSeconds >= 0) {
    hub_.After(profile.readyAfterSeconds, [this] {
      ready_ = true;
      Apply(hub_.Profile().gameAnalytics.values);
    });
  }
  for (const GameAnalyticsUpdate& update : profile.updates) {
    hub_.After(update.atSeconds, [this, values = update.values] { Apply(values); });
  }
}

std::string GameAnalyticsService::GetRemoteConfigsValueAsString(std::string_view key,
                                                                std::string_view fallback) const {
  auto found = values_.find(std::string(key));
  return found != values_.end() ? found->second : std::string(fallback);
}

int GameAnalyticsService::SubscribeRemoteConfigsUpdated(std::function<void()> handler) {
  const int id = nextSubscription_++;
  subscribers_.emplace(id, std::move(handler));
  return id;
}

void GameAnalyticsService::UnsubscribeRemoteConfigsUpdated(int id) {
  subscribers_.erase(id);
}

void GameAnalyticsService::Apply(const std::map<std::string, std::string>& values) {
  for (const auto& [key, text] : values) values_[key] = text;
  hub_.Record("gameanalytics", "remote-configs-updated", {{"ready", ready_}, {"values", values}});
  // Handlers may unsubscribe themselves or others while being told; the removed ones are skipped.
  std::vector<int> ids;
  for (const auto& entry : subscribers_) ids.push_back(entry.first);
  for (int id : ids) {
    auto found = subscribers_.find(id);
    if (found == subscribers_.end()) continue;
    auto handler = found->second;
    if (handler) handler();
  }
}

}  // namespace lancer::services
