#pragma once
// The AppLovin MAX side of the framework. So far: its ad unit ids and the start of the SDK; loading,
// showing, fail-over and reporting come with the ad-network controllers.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

namespace lancer::ads {

/// Main thread only.
class MaxMediationController : public engine::Component {
 public:
  static inline engine::InstanceSlot<MaxMediationController> Instance;

  /// MAX ad unit ids (16 lowercase hexadecimal digits); settings, replaced by the document's non-empty ids.
  std::string BannerAdUnitId;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string MRecAdUnitId;
  std::string AppOpenAdUnitId;

  /// The SDK initialisation has been started.
  bool MAXSdkInitialized = false;

  /// Starts the SDK once; a second call only logs.
  void InitializeAppLovin();

 protected:
  void Awake() override;
};

}  // namespace lancer::ads
