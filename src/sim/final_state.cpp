/*
 * Turns the state of the ad objects, the device gates and the preference store into one JSON
 * object. CaptureFinalState finds the ad objects through their Instance slots and hands the hub
 * and the two controllers to helpers that list their fields. The keys are written out as strings,
 * so renaming a member does not change the output. Times, memory sizes and stored floats go
 * through json::WriteFloat, which gives them one common form.
 */
#include "sim/final_state.h"

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/json/value_reader.h"
#include "platform/services/connectivity_checker.h"
#include "platform/store/prefs_store.h"
#include "remote_config/remote_values_tables.h"

namespace lancer::sim {
namespace {

// Lists the hub's fields by hand, so a field added to RemoteValues appears in the output once it
// gets a line here. The level is read through its getter, the two MAX positions are written as
// their integer values, and LoadRemoteValues is written by its own table.
nlohmann::json HubState(const ads::RemoteValues& hub) {
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string; a single entry of another shape would turn the whole result into an array.
  return {
      {"TestAds", hub.TestAds},
      {"ShowDebugLogs", hub.ShowDebugLogs},
      {"ThemeChangeValue", hub.ThemeChangeValue},
      {"User_Current_Level", hub.User_Current_Level()},
      {"All_AppOpen_Status", hub.All_AppOpen_Status},
      {"All_Banners_Status", hub.All_Banners_Status},
      {"All_SquareBanners_Status", hub.All_SquareBanners_Status},
      {"All_Intersitial_Status", hub.All_Intersitial_Status},
      {"All_Rewarded_Status", hub.All_Rewarded_Status},
      {"Show_Banner_FailOver_Ads", hub.Show_Banner_FailOver_Ads},
      {"Show_Intersitial_FailOver_Ads", hub.Show_Intersitial_FailOver_Ads},
      {"Show_Rewarded_FailOver_Ads", hub.Show_Rewarded_FailOver_Ads},
      {"IsCoreGameplayLoop", hub.IsCoreGameplayLoop},
      {"Menu_To_Gameplay_Loop", hub.Menu_To_Gameplay_Loop},
      {"CheckInternet", hub.CheckInternet},
      {"Direct_Interstitial_Call", hub.Direct_Interstitial_Call},
      {"ShowIntersititalPanel", hub.ShowIntersititalPanel},
      {"TimeAfterShowAd", json::WriteFloat(hub.TimeAfterShowAd)},
      {"Is_FreeMode", hub.Is_FreeMode},
      {"LoadFireBaseJson", hub.LoadFireBaseJson},
      {"GA_Ad_Timer", hub.GA_Ad_Timer},
      {"GA_Ad_Timer_number", hub.GA_Ad_Timer_number},
      {"GA_Ad_Timer_Status", hub.GA_Ad_Timer_Status},
      {"FireBase_Pelto_Ad_Timer", hub.FireBase_Pelto_Ad_Timer},
      {"AppOpen_PlacementName", hub.AppOpen_PlacementName},
      {"Banner_PlacementName", hub.Banner_PlacementName},
      {"SquareBanner_PlacementName", hub.SquareBanner_PlacementName},
      {"Intersitital_PlacementName", hub.Intersitital_PlacementName},
      {"Rewarded_PlacementName", hub.Rewarded_PlacementName},
      {"Intersitital_Adtype", hub.Intersitital_Adtype},
      {"Collapsible_Banner", hub.Collapsible_Banner},
      {"Max_Banner_Position", static_cast<int>(hub.Max_Banner_Position)},
      {"Max_SquareBanner_Position", static_cast<int>(hub.Max_SquareBanner_Position)},
      {"timeToCompleteDelayAdTimer", json::WriteFloat(hub.timeToCompleteDelayAdTimer)},
      {"ShowAdNow", hub.ShowAdNow},
      {"currentTimeDelayAdTimer", json::WriteFloat(hub.currentTimeDelayAdTimer)},
      {"timerStartedDelayAdTimer", hub.timerStartedDelayAdTimer},
      {"timeToComplete_InitialAdTimer", json::WriteFloat(hub.timeToComplete_InitialAdTimer)},
      {"Initial_GearUp_Complete", hub.Initial_GearUp_Complete},
      {"currentTimeInitialAdTimer", json::WriteFloat(hub.currentTimeInitialAdTimer)},
      {"timerStartedInitialAdTimer", hub.timerStartedInitialAdTimer},
      {"LoadRemoteValues", remote_config::RemoteValuesLoadTable().Write(hub.LoadRemoteValues)},
  };
}

nlohmann::json AdmobState(const ads::GoogleAdMobController& admob) {
  // An ad handle is written as a flag: true while the controller holds an object. That does not
  // say the ad is ready to show, and it can differ from isAdmobBannerLoaded, which is the
  // controller's own field.
  const auto loaded = [](const auto& ad) { return ad != nullptr; };
  return {
      {"SdkInitialized", admob.SdkInitialized},
      {"ShowingAd", admob.ShowingAd},
      {"isAdmobBannerLoaded", admob.isAdmobBannerLoaded},
      {"isShowingAppOpenAd", admob.isShowingAppOpenAd},
      {"bannerView", loaded(admob.bannerView)},
      {"SquarebannerView", loaded(admob.SquarebannerView)},
      {"interstitialAd", loaded(admob.interstitialAd)},
      {"rewardedAd", loaded(admob.rewardedAd)},
      {"appOpenAd", loaded(admob.appOpenAd)},
      {"Admob_Banner_Id", admob.Admob_Banner_Id},
      {"Admob_SquareBanner_Id", admob.Admob_SquareBanner_Id},
      {"Admob_Interstitial_Id", admob.Admob_Interstitial_Id},
      {"Admob_Rewarded_Id", admob.Admob_Rewarded_Id},
      {"Admob_AppOpen_Id", admob.Admob_AppOpen_Id},
  };
}

nlohmann::json MaxState(const ads::MaxMediationController& max) {
  return {
      {"MAXSdkInitialized", max.MAXSdkInitialized},
      {"BannerLoaded", max.BannerLoaded},
      {"isBannerShowing", max.isBannerShowing},
      {"interstitialRetryAttempt", max.interstitialRetryAttempt},
      {"rewardedRetryAttempt", max.rewardedRetryAttempt},
      {"BannerAdUnitId", max.BannerAdUnitId},
      {"InterstitialAdUnitId", max.InterstitialAdUnitId},
      {"RewardedAdUnitId", max.RewardedAdUnitId},
      {"MRecAdUnitId", max.MRecAdUnitId},
      {"AppOpenAdUnitId", max.AppOpenAdUnitId},
  };
}

// There is no default label, which lets compilers that check enum switches report a newly added
// status. The return after the switch covers a value outside the enumerators and gives it the same
// name as kPendingVerification.
const char* NetStatusName(services::NetStatus status) {
  switch (status) {
    case services::NetStatus::kConnected:
      return "connected";
    case services::NetStatus::kNoDnsConnection:
      return "no-dns";
    case services::NetStatus::kWalledGarden:
      return "walled-garden";
    case services::NetStatus::kPendingVerification:
      return "pending";
  }
  return "pending";
}

}  // namespace

nlohmann::json CaptureFinalState(engine::World& world) {
  // Each of these parts starts as null, so its key exists even when the object behind it does not.
  // The null in gates is replaced below in each case, because the connectivity gate does not
  // depend on an Instance slot.
  nlohmann::json state = {{"hub", nullptr}, {"admob", nullptr}, {"max", nullptr}, {"gates", nullptr}};
  if (const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) state["hub"] = HubState(*hub);
  if (const auto* admob = ads::GoogleAdMobController::Instance.Get()) state["admob"] = AdmobState(*admob);
  if (const auto* max = ads::MaxMediationController::Instance.Get()) state["max"] = MaxState(*max);
  nlohmann::json gates = {
      {"connectivity", NetStatusName(world.GetSystem<services::ConnectivityChecker>().Status())}};
  // A missing object leaves its key out of gates instead of writing null, so a reader has to test
  // for memory and adBreak before using them.
  if (const ads::DeviceRamCheck* memory = ads::DeviceRamCheck::Instance.Get()) {
    gates["memory"] = {{"Ram_Ok", memory->Ram_Ok},
                       {"deviceMemNeeded", json::WriteFloat(memory->deviceMemNeeded)},
                       {"No_Ads_Threshold", json::WriteFloat(memory->No_Ads_Threshold)},
                       {"totalMemoryMB", json::WriteFloat(memory->totalMemoryMB)},
                       {"availableMemoryMB", json::WriteFloat(memory->availableMemoryMB)}};
  }
  if (const ads::AdBreakPanelHandler* adBreak = ads::AdBreakPanelHandler::Instance.Get()) {
    gates["adBreak"] = {{"AutoAdShow", adBreak->AutoAdShow},
                        {"CanShowAd", adBreak->CanShowAd},
                        {"timerStartedAdBreak", adBreak->timerStartedAdBreak},
                        {"currentTimeAdBreak", json::WriteFloat(adBreak->currentTimeAdBreak)}};
  }
  state["gates"] = std::move(gates);
  // A default json value is null, so without this explicit object an empty store would be written
  // as null and not as {}.
  nlohmann::json store = nlohmann::json::object();
  for (const auto& [key, value] : world.Prefs().Values()) {
    // The stored value is a variant, and the visitor writes whatever it holds: an int of 1 becomes
    // the number 1, while a float takes the WriteFloat branch and so looks like the float fields
    // above. Both branches must yield the same type, because std::visit needs one result type for
    // all alternatives.
    store[key] = std::visit(
        [](const auto& held) {
          if constexpr (std::is_same_v<std::decay_t<decltype(held)>, float>)
            return json::WriteFloat(held);
          else
            return nlohmann::json(held);
        },
        value);
  }
  state["store"] = std::move(store);
  return state;
}

}  // namespace lancer::sim
