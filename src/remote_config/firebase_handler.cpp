/*
 * Brings up Firebase and copies its remote config values into the handler's static fields. Start
 * runs the dependency check; if that succeeds, setting the defaults leads to a fetch, the fetch to
 * an activation, and the activation to reading the values. Each step is started by the callback of
 * the one before, and those callbacks hold a Ref that is resolved on arrival, so the chain stops
 * quietly once the handler is gone. The JSON document is not part of that chain: LoadRemoteNow
 * reads it on request and hands over to the hub.
 */
#include "remote_config/firebase_handler.h"

#include <cmath>
#include <exception>
#include <limits>

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/service_hub.h"

namespace lancer::remote_config {
namespace {

services::FirebaseApp& Firebase(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().Firebase();
}

// Toward zero, giving the int range's nearer end beyond it (the phones' conversion): a plain cast of a
// value out of range is undefined.
int SaturatingTruncate(double value) {
  // NaN fails both comparisons below and would reach the cast, so it is answered first. Otherwise
  // 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

void HubLog(const std::string& message) {
  if (const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->DebugLog(message);
}

}  // namespace

void FirebaseHandler::Awake() {
  // When the claim fails, the resets below are skipped, so a further handler does not wipe values
  // already fetched in this run.
  if (!Instance.Claim(*this)) return;
  RemoteFatched = false;
  Firebase_Remote_Values_Json.clear();
  adTimer = 0;
  variationB = false;
  CharacterColorChangeIndex = 0;
}

void FirebaseHandler::Start() {
  CharacterColorChangeIndex = 0;
  ConfigFireBase();
}

void FirebaseHandler::ConfigFireBase() {
  services::FirebaseApp& app = Firebase(GetWorld());
  const engine::Ref<FirebaseHandler> self(*this);
  // The continuation runs on a worker thread: it touches only the shared startup state and the
  // thread-safe Firebase calls; the Ref is resolved later, on the main thread.
  app.CheckAndFixDependenciesAsync([&app, startup = startup_, self](services::DependencyStatus status) {
    // Stored before the early return, so dependencyStatus() also reports a failed check. After a
    // failure no fetch is started.
    startup->status = status;
    if (status != services::DependencyStatus::kAvailable) return;
    app.SetAnalyticsCollectionEnabled(true);
    // InitializeFireBaseRemoteConfig: empty defaults, then fetch back on the main thread.
    app.RemoteConfig().SetDefaultsAsync({}, [self] {
      if (FirebaseHandler* handler = self.Get()) handler->FetchDataAsync();
    });
    // Raised without waiting for the defaults or the fetch: it says that Firebase can be used,
    // while RemoteFatched says that values have arrived.
    startup->initialized = true;
  });
}

void FirebaseHandler::FetchDataAsync() {
  const engine::Ref<FirebaseHandler> self(*this);
  Firebase(GetWorld()).RemoteConfig().FetchAsync(0, [self] {
    if (FirebaseHandler* handler = self.Get()) handler->FetchComplete();
  });
}

// Runs after a fetch whatever its outcome, so the result has to be taken from the config's info.
void FirebaseHandler::FetchComplete() {
  try {
    services::FirebaseRemoteConfig& config = Firebase(GetWorld()).RemoteConfig();
    const services::RemoteConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
      case services::LastFetchStatus::kSuccess: {
        const engine::Ref<FirebaseHandler> self(*this);
        // Fetched values become readable only after activation, hence the read inside this
        // callback. The callback's bool is ignored, so the values are read either way.
        config.ActivateAsync([self, fetchTime = info.fetchTime](bool) {
          FirebaseHandler* handler = self.Get();
          if (!handler) return;
          HubLog("Firebase Remote data loaded and ready (last fetch time " + fetchTime + ").");
          handler->GetRemoteData();
          // Set after GetRemoteData, so code that finds it true also finds adTimer and the other
          // values filled in.
          RemoteFatched = true;
        });
        break;
      }
      case services::LastFetchStatus::kFailure:
        // Throttling leaves RemoteFatched as it was, so an earlier success still counts; another
        // failure clears it.
        if (info.lastFetchFailureReason == services::FetchFailureReason::kThrottled) {
          HubLog("Firebase Fetch throttled until " + info.throttledEndTime);
        } else {
          HubLog("Firebase Fetch failed for unknown reason");
          RemoteFatched = false;
        }
        break;
      case services::LastFetchStatus::kPending:
        HubLog("Latest Fetch call still pending.");
        break;
    }
  } catch (const std::exception&) {
    // Failures while handling the completion are swallowed, as the SDK's task continuation would.
  }
}

void FirebaseHandler::GetRemoteData() {
  const services::FirebaseRemoteConfig& config = Firebase(GetWorld()).RemoteConfig();
  variationB = config.GetValue("variationB").BooleanValue();
  adTimer = static_cast<float>(config.GetValue("adTimer").DoubleValue());
  CharacterColorChangeIndex = SaturatingTruncate(config.GetValue("CharacterColorChange").DoubleValue());
}

// The text is stored even when there is no hub or its LoadFireBaseJson is off; only applying it
// depends on them.
void FirebaseHandler::LoadRemoteNow() {
  Firebase_Remote_Values_Json =
      Firebase(GetWorld()).RemoteConfig().GetValue("RemoteJsonValues").StringValue();
  ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
  if (!hub || !hub->LoadFireBaseJson) return;
  hub->DebugLog(Firebase_Remote_Values_Json);
  hub->LoadValuesFromFireBaseJson();
}

void FirebaseHandler::ShowFirebaseResponse() {
  ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
  // The timer starts only if the hub exists, its own Firebase timer flag is set and the loaded
  // document has DelayTimer on.
  if (!hub || !hub->FireBase_Pelto_Ad_Timer || !hub->LoadRemoteValues.DelayAds_Work.DelayTimer) return;
  hub->DebugLog("Firebase values fetched and assigned to the ad delay timer");
  hub->StartDelayAdTimer();
  hub->ShowAdNow = true;
}

}  // namespace lancer::remote_config
