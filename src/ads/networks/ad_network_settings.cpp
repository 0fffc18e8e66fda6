/*
 * Parses the settings JSON compiled into the program into one struct on the first request and
 * hands out that same struct afterwards. Load finds each section, then copies its text fields one
 * by one, so a bad entry costs only its own field. Problems are logged by section and key, and
 * loading carries on with what is left.
 */
#include "ads/networks/ad_network_settings.h"

#include <nlohmann/json.hpp>

#include "ads/ad_network_settings_json.h"
#include "platform/log/log.h"

namespace lancer::ads {
namespace {

// Leaves `out` untouched on failure, so the field keeps its empty default. The message holds no
// value, since one of these texts is secret.
void Read(const nlohmann::json& section, const char* sectionName, const char* key, std::string& out) {
  const auto it = section.find(key);
  if (it == section.end() || !it->is_string()) {
    log::Error(std::string("ad network settings: \"") + sectionName + "." + key +
               "\" is missing or not a text");
    return;
  }
  out = it->get<std::string>();
}

const nlohmann::json& Section(const nlohmann::json& root, const char* name) {
  // Static because the returned reference must outlive this call. Each Read on it then logs its
  // own key too: a missing "consent" gives two errors.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const auto it = root.find(name);
  if (it == root.end() || !it->is_object()) {
    log::Error(std::string("ad network settings: section \"") + name + "\" is missing");
    return kEmpty;
  }
  return *it;
}

AdNetworkSettings Load() {
  AdNetworkSettings settings;
  // The final `false` turns exceptions off: malformed text gives a discarded value, which fails
  // the object check below.
  const nlohmann::json root = nlohmann::json::parse(kAdNetworkSettingsJson, nullptr, false);
  if (!root.is_object()) {
    log::Error("ad network settings: the settings file is not a JSON object");
    return settings;
  }
  const nlohmann::json& max = Section(root, "max");
  Read(max, "max", "sdkKey", settings.max.sdkKey);
  Read(max, "max", "bannerAdUnitId", settings.max.bannerAdUnitId);
  Read(max, "max", "interstitialAdUnitId", settings.max.interstitialAdUnitId);
  Read(max, "max", "rewardedAdUnitId", settings.max.rewardedAdUnitId);
  Read(max, "max", "mrecAdUnitId", settings.max.mrecAdUnitId);
  Read(max, "max", "appOpenAdUnitId", settings.max.appOpenAdUnitId);

  const nlohmann::json& admob = Section(root, "admob");
  Read(admob, "admob", "bannerId", settings.admob.bannerId);
  Read(admob, "admob", "squareBannerId", settings.admob.squareBannerId);
  Read(admob, "admob", "interstitialId", settings.admob.interstitialId);
  Read(admob, "admob", "rewardedId", settings.admob.rewardedId);
  Read(admob, "admob", "appOpenId", settings.admob.appOpenId);
  Read(admob, "admob", "testBannerId", settings.admob.testBannerId);
  Read(admob, "admob", "testInterstitialId", settings.admob.testInterstitialId);
  Read(admob, "admob", "testRewardedId", settings.admob.testRewardedId);
  Read(admob, "admob", "testAppOpenId", settings.admob.testAppOpenId);
  if (const auto it = admob.find("testDeviceIds"); it != admob.end() && it->is_array()) {
    // Entries that are not text are skipped without a log.
    for (const nlohmann::json& id : *it)
      if (id.is_string()) settings.admob.testDeviceIds.push_back(id.get<std::string>());
  } else {
    log::Error("ad network settings: \"admob.testDeviceIds\" is missing or not a list");
  }

  Read(Section(root, "consent"), "consent", "testDeviceHashedId", settings.consent.testDeviceHashedId);
  return settings;
}

}  // namespace

const AdNetworkSettings& BuildAdNetworkSettings() {
  // Initialised once, even if threads race here.
  static const AdNetworkSettings settings = Load();
  return settings;
}

}  // namespace lancer::ads
