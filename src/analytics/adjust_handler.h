#pragma once
// Adjust sink: ad revenue of both ad networks and the consent answers as data-sharing options.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/services/ad_revenue_data.h"

namespace lancer::analytics {

/// Main thread only.
class AdjustHandler : public engine::Component {
 public:
  /// The handler created last: every new handler takes the title over when it wakes.
  static inline engine::InstanceSlot<AdjustHandler> Instance;

  /// 1 when ads may be personalised, else 0; set by AdjustUpdateOption.
  int AdsPersonalized = 0;
  /// 1 when the user's data may be used for ads, else 0; set by AdjustUpdateOption.
  int AdUserData = 0;
  /// Never set.
  int EurArea = 0;

  /// Ad revenue "admob_sdk": micros / 1,000,000 in float precision, in USD, network "Admob_Native",
  /// unit `adUnit`.
  void SendAdmobRevEvent(const services::AdValue& impressionData, std::string_view adUnit);
  /// Ad revenue "applovin_max_sdk" from MAX's ad info, unit "<format>_<ad unit>", with the partner
  /// parameters "ad_format" and "ad_unit_id". `adUnitId` is not used (the ad info's unit is).
  void SendMaxRevEvent(std::string_view adUnitId, const services::AdInfo& impressionData);
  /// Stores the two answers ('1' means yes, anything else no) and sends them with `isEurArea`, unchanged,
  /// as the "google_dma" options "eea", "ad_personalization" and "ad_user_data".
  void AdjustUpdateOption(std::string_view isEurArea, char isAdsPersonalized, char isAdUserData);

 protected:
  void Awake() override;
};

}  // namespace lancer::analytics
