// The hub's coin test calls: a rewarded ad straight from one network, past every placement gate.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/remote_values.h"
#include "services/currency_manager.h"

namespace lancer::ads {
namespace {

void GrantTestReward() {
  if (RemoteValues* hub = RemoteValues::Instance.Get()) hub->TestRewardedCallBack();
}

}  // namespace

void RemoteValues::TestRewardedCallMAX() {
  if (MaxMediationController* max = MAXManager.Get()) max->ShowRewardedAd(GrantTestReward);
}

void RemoteValues::TestRewardedCallAdmob() {
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowRewardedAd(GrantTestReward);
}

void RemoteValues::TestRewardedCallBack() {
  if (player_services::CurrencyManager* coins = player_services::CurrencyManager::Instance.Get())
    coins->UpdateCurrencyAmount(10);
}

}  // namespace lancer::ads
