#include "ads/networks/google_admob_controller.h"

#include "ads/networks/ad_network_settings.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {

GoogleAdMobController::GoogleAdMobController() {
  const AdNetworkSettings::Admob& ids = BuildAdNetworkSettings().admob;
  Admob_Banner_Id = ids.bannerId;
  Admob_SquareBanner_Id = ids.squareBannerId;
  Admob_Interstitial_Id = ids.interstitialId;
  Admob_Rewarded_Id = ids.rewardedId;
  Admob_AppOpen_Id = ids.appOpenId;
}
GoogleAdMobController::~GoogleAdMobController() = default;

void GoogleAdMobController::Start() {}
void GoogleAdMobController::OnApplicationPause(bool) {}
void GoogleAdMobController::OnDestroy() {}

void GoogleAdMobController::Awake() {
  // A second controller removes itself; the registered one stays.
  if (!Instance.Claim(*this)) GetWorld().Destroy(*this);
}

void GoogleAdMobController::InitializeAdmob() {
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (SdkInitialized) {
    if (hub) hub->DebugLog("Admob SDK Already Initialized");
    return;
  }
  services::AdMobSdk& sdk = GetWorld().GetSystem<services::ServiceHub>().AdMob();
  sdk.Initialize({});
  SdkInitialized = true;
  if (hub) hub->DebugLog("Platform SDK Version: " + sdk.PlatformVersion());
}

}  // namespace lancer::ads
