/*
 * Connects to the configuration service in one coroutine and passes each delivered configuration
 * on to subscribers. Awake starts the routine, which initialises the service and signs in where
 * needed, then subscribes, then fetches. Deliveries come back through the subscription, which
 * caches the configuration and raises the event. A failed initialisation or sign-in does not stop
 * the routine: it still subscribes and fetches.
 */
#include "remote_config/remote_config.h"

#include <memory>
#include <string>

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/service_hub.h"

namespace lancer::remote_config {
namespace {

services::ConfigurationService& Service(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().ConfigService();
}

// The client's messages are written only while the hub exists, through its debug log.
void HubLog(const std::string& message) {
  if (const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->DebugLog(message);
}

}  // namespace

void RemoteConfig::Awake() {
  StartRoutine("StartUp", StartUp());
}

void RemoteConfig::OnDestroy() {
  // Zero means StartUp never got as far as subscribing, for example when the component is
  // destroyed during sign-in.
  if (fetchSubscription_ != 0) Service(GetWorld()).UnsubscribeFetchCompleted(fetchSubscription_);
}

engine::Routine RemoteConfig::StartUp() {
  services::ConfigurationService& service = Service(GetWorld());
  // Answers may come after this component is gone, so they write into state the callbacks share.
  if (service.State() == services::ServicesState::kUninitialized) {
    engine::AsyncOperation done;
    // Stays empty on success; the check after the wait relies on that.
    auto error = std::make_shared<std::string>();
    service.InitializeAsync([done, error](const std::string& message) mutable {
      *error = message;
      // Completed after the message is stored, because completion lets the waiting routine go on
      // and read it.
      done.Complete();
    });
    co_await engine::WaitFor(done);
    if (!error->empty()) HubLog("Service Initialization Failed: " + *error);
  }
  // An existing sign-in is kept, so a later component in the same run can go straight to
  // subscribing.
  if (!service.IsSignedIn()) {
    engine::AsyncOperation done;
    auto failure = std::make_shared<std::pair<services::SignInFailure, std::string>>();
    service.SignInAnonymouslyAsync(
        [done, failure](services::SignInFailure kind, const std::string& message) mutable {
          *failure = {kind, message};
          done.Complete();
        });
    co_await engine::WaitFor(done);
    if (failure->first == services::SignInFailure::kAuthentication)
      HubLog("Authentication Error: " + failure->second);
    if (failure->first == services::SignInFailure::kRequest) HubLog("Request Failed: " + failure->second);
  }
  engine::Ref<RemoteConfig> self(*this);
  // Subscribed before the fetch below, so that even an immediate answer is heard. The Ref turns a
  // delivery after destruction into a no-op.
  fetchSubscription_ = service.SubscribeFetchCompleted([self](const services::ConfigResponse& response) {
    if (RemoteConfig* client = self.Get()) client->ApplyRemoteConfig(response);
  });
  FetchConfigsAsync();
}

void RemoteConfig::FetchConfigsAsync() {
  // A failed fetch leaves the document as it was; play goes on, but the program's log says why.
  Service(GetWorld())
      .FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object(),
                         [](bool ok, const std::string& error) {
                           // Goes to the program log rather than HubLog, so it does not depend on
                           // the hub existing.
                           if (!ok) log::Warning("Remote configuration fetch failed: " + error);
                         });
}

void RemoteConfig::ApplyRemoteConfig(const services::ConfigResponse& /*response*/) {
  // Cached before the event is raised, so a subscriber that reads CashedConfig sees the same
  // configuration it is given.
  CashedConfig = Service(GetWorld()).AppConfig();
  if (OnRemoteConfigUpdated.HasSubscribers()) OnRemoteConfigUpdated.Raise(CashedConfig);
}

}  // namespace lancer::remote_config
