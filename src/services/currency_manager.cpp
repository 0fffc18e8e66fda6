#include "services/currency_manager.h"

#include <string>

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"

namespace lancer::player_services {
namespace {

constexpr std::int32_t kTestReward = 10;

// Credits whichever coin manager is registered when the reward comes, not the one that asked.
void GrantTestReward() {
  if (CurrencyManager* coins = CurrencyManager::Instance.Get()) coins->UpdateCurrencyAmount(kTestReward);
}

}  // namespace

void CurrencyManager::Awake() {
  // A second coin manager removes itself; the registered one stays.
  if (!Instance.Claim(*this)) GetWorld().Destroy(GetGameObject());
}

void CurrencyManager::Start() {
  ShowBalance();
}

void CurrencyManager::UpdateCurrencyAmount(std::int32_t Amount) {
  store::PrefsStore& prefs = GetWorld().Prefs();
  // Wraps like the 32-bit store value it is, rather than overflowing.
  const auto total = static_cast<std::int32_t>(static_cast<std::uint32_t>(prefs.GetInt(kTotalEarningKey, 0)) +
                                               static_cast<std::uint32_t>(Amount));
  prefs.SetInt(kTotalEarningKey, total);
  prefs.Flush();
  ShowBalance();
}

void CurrencyManager::TestRewardedCallMAX() {
  if (ads::MaxMediationController* max = MAXManager.Get()) max->ShowRewardedAd(GrantTestReward);
}

void CurrencyManager::TestRewardedCallAdmob() {
  if (ads::GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowRewardedAd(GrantTestReward);
}

void CurrencyManager::ShowBalance() {
  if (render::Text* text = CurrencyText.Get())
    text->text = std::to_string(GetWorld().Prefs().GetInt(kTotalEarningKey, 0));
}

}  // namespace lancer::player_services
