#pragma once
// The ad networks' settings a build carries: the MAX SDK key, both networks' ad unit ids and the test
// device ids. They live in assets/settings/ad_networks.json, compiled into the program, so that no key
// or id is a literal in code.

#include <string>
#include <vector>

namespace lancer::ads {

struct AdNetworkSettings {
  struct Max {
    /// Secret: never written to a log or a trace.
    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string mrecAdUnitId;
    std::string appOpenAdUnitId;
  } max;
  struct Admob {
    std::string bannerId;
    std::string squareBannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::string appOpenId;
    /// AdMob's published sample units, used in test mode ("testBannerId" serves banners and square
    /// banners).
    std::string testBannerId;
    std::string testInterstitialId;
    std::string testRewardedId;
    std::string testAppOpenId;
    /// The emulator marker "SIMULATOR" and the maker's test phone.
    std::vector<std::string> testDeviceIds;
  } admob;
  struct Consent {
    /// The hashed device id the consent SDK's debug settings name.
    std::string testDeviceHashedId;
  } consent;
};

/// The build's settings, read once. A broken settings file is a build fault: it is logged as an error
/// naming the key, and the values it lacks stay empty (an empty ad unit id requests nothing useful).
/// Any thread after the first call on the main thread.
const AdNetworkSettings& BuildAdNetworkSettings();

}  // namespace lancer::ads
