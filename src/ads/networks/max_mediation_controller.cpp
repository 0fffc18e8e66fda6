#include "ads/networks/max_mediation_controller.h"

#include "ads/networks/ad_network_settings.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {

MaxMediationController::MaxMediationController() {
  const AdNetworkSettings::Max& settings = BuildAdNetworkSettings().max;
  MaxSdkKey = settings.sdkKey;
  AppOpenAdUnitId = settings.appOpenAdUnitId;
  BannerAdUnitId = settings.bannerAdUnitId;
  InterstitialAdUnitId = settings.interstitialAdUnitId;
  RewardedAdUnitId = settings.rewardedAdUnitId;
  MRecAdUnitId = settings.mrecAdUnitId;
}
MaxMediationController::~MaxMediationController() = default;

void MaxMediationController::Start() {}
void MaxMediationController::OnApplicationPause(bool) {}
void MaxMediationController::OnDestroy() {}

void MaxMediationController::Awake() {
  Instance.Claim(*this);
}

void MaxMediationController::InitializeAppLovin() {
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (MAXSdkInitialized) {
    if (hub) hub->DebugLog("MAX SDK Already Initialized");
    return;
  }
  if (hub) hub->DebugLog("MAX SDK Initializing Started");
  GetWorld().GetSystem<services::ServiceHub>().Max().InitializeSdk();
  MAXSdkInitialized = true;
}

}  // namespace lancer::ads
