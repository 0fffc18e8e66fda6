#pragma once
// The AdMob side of the framework. So far: its ad unit ids and the start of the SDK; loading, showing
// and reporting ads come with the ad-network controllers.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

namespace lancer::ads {

/// Main thread only.
class GoogleAdMobController : public engine::Component {
 public:
  static inline engine::InstanceSlot<GoogleAdMobController> Instance;

  /// AdMob ad unit ids; settings, replaced by the document's non-empty ids outside test mode.
  std::string Admob_Banner_Id;
  std::string Admob_SquareBanner_Id;
  std::string Admob_Interstitial_Id;
  std::string Admob_Rewarded_Id;
  std::string Admob_AppOpen_Id;

  /// The SDK initialisation has been started.
  bool SdkInitialized = false;

  /// Starts the SDK once; a second call only logs.
  void InitializeAdmob();

 protected:
  void Awake() override;
};

}  // namespace lancer::ads
