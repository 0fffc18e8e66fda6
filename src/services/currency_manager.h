#pragma once
// The player's coin balance, kept in the store under "TotalEarning" and shown in a text.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
#include "platform/render/text.h"

namespace lancer::ads {
class GoogleAdMobController;
class MaxMediationController;
}  // namespace lancer::ads

namespace lancer::player_services {

/// Store key of the player's coin balance (int; absent is 0).
inline constexpr const char* kTotalEarningKey = "TotalEarning";

/// Main thread only.
class CurrencyManager : public engine::Component {
 public:
  static inline engine::InstanceSlot<CurrencyManager> Instance;

  /// Shows the balance; set in the scene.
  engine::Ref<render::Text> CurrencyText;
  /// The ad controllers the test operations ask; set in the scene.
  engine::Ref<ads::MaxMediationController> MAXManager;
  engine::Ref<ads::GoogleAdMobController> AdmobManager;

  /// Adds `Amount` (may be negative) to the stored balance and shows the new one. The balance is flushed
  /// at once: coins a player was granted must survive the app being killed.
  void UpdateCurrencyAmount(std::int32_t Amount);

  /// Asks MAX (or AdMob) for a rewarded ad; when the network grants the reward, the registered coin
  /// manager adds 10 coins. Nothing when the controller is not set.
  void TestRewardedCallMAX();
  void TestRewardedCallAdmob();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowBalance();
};

}  // namespace lancer::player_services
