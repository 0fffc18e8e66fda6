// The hub's game event catalogue: the analytics ids of every game moment, per service, in sending order
// GameAnalytics, AppMetrica, Firebase. The ids differ between services and operations on purpose (other
// games' dashboards depend on them): copy pieces exactly, underscores and spaces included.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ads/placements/remote_values.h"
#include "analytics/analytics_text.h"
#include "analytics/app_matrica_events.h"
#include "platform/engine/world.h"
#include "platform/services/appmetrica.h"
#include "platform/services/game_analytics.h"
#include "platform/services/service_hub.h"
#include "remote_config/firebase_handler.h"

namespace lancer::ads {
namespace {

using analytics::AppMatricaEvents;
using analytics::FloatText;
using analytics::TruncateToInt;
using services::GAProgressionStatus;
using Texts = std::initializer_list<std::string_view>;

// Looks the service up through the hub on each call and hands back a reference, so nothing is
// cached here and callers keep no ownership.
services::GameAnalyticsService& GA(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().GameAnalytics();
}

// Joins the pieces in order with nothing between them, so every underscore, space or colon must be
// in the pieces themselves: {"Mode_", "Race", "_Level_", "3"} gives "Mode_Race_Level_3". The
// result owns its text, and an empty list gives an empty string.
std::string Cat(Texts pieces) {
  std::size_t size = 0;
  // A first pass adds up the lengths so that the string can reserve its space once before the
  // second pass appends.
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

// Gives plain decimal digits with no padding or grouping: 7 becomes "7", not "07", and a negative
// number keeps its minus sign.
std::string N(int number) {
  return std::to_string(number);
}

// Fetches the handler anew for each event. While there is no handler the event is dropped without
// queueing or retry, and the other services are not affected.
void ToFirebase(std::string_view id) {
  if (remote_config::FirebaseHandler* firebase = remote_config::FirebaseHandler::Instance.Get()) {
    firebase->Log_MyFireBase_Event(id);
  }
}

/// GameAnalytics design `gaId`, AppMetrica design `appMetrica`, then Firebase `firebaseId` if any.
void SendDesign(engine::World& world, std::string_view gaId, Texts appMetrica,
                std::optional<std::string_view> firebaseId) {
  GA(world).NewDesignEvent(gaId);
  AppMatricaEvents::Log_Design_Event(world, appMetrica);
  // Tests whether an id was given, not whether it has text: an empty string would still be sent,
  // and only kNoFirebase skips the call.
  if (firebaseId) ToFirebase(*firebaseId);
}

/// The same id three ways: GameAnalytics design X, AppMetrica design ["Design", X], Firebase X.
void SendFixedDesign(engine::World& world, std::string_view id) {
  SendDesign(world, id, {"Design", id}, id);
}

/// GameAnalytics progression (with the score when given), AppMetrica progression, then Firebase if any.
void SendProgression(engine::World& world, GAProgressionStatus status, std::string_view gaId,
                     std::optional<float> score, Texts appMetrica,
                     std::optional<std::string_view> firebaseId) {
  // Tests for the presence of a score, not its value, so a score of 0 still takes the branch that
  // reports it.
  if (score) {
    // The score reaches GameAnalytics as an integer on this path, while the task events further
    // down pass theirs as text from FloatText.
    GA(world).NewProgressionEvent(status, gaId, TruncateToInt(*score));
  } else {
    GA(world).NewProgressionEvent(status, gaId);
  }
  AppMatricaEvents::Log_Progression_Event(world, appMetrica);
  if (firebaseId) ToFirebase(*firebaseId);
}

// One nullopt value converts to any optional type, so these two names exist only to show at the
// call site which argument is being left out.
constexpr std::nullopt_t kNoFirebase = std::nullopt;
constexpr std::nullopt_t kNoScore = std::nullopt;

}  // namespace

// ---- Custom events ----

void RemoteValues::Log_CustomAppMatrica_Event(std::string_view EventName) {
  // Goes to the service directly instead of through AppMatricaEvents, so the name is sent alone,
  // without a leading "Design" text.
  services::AppMetricaService& appMetrica = GetWorld().GetSystem<services::ServiceHub>().AppMetrica();
  appMetrica.ReportEvent(EventName);
  // Flushes straight after reporting, so the event does not wait in the AppMetrica buffer for the
  // next batch.
  appMetrica.SendEventsBuffer();
}

// Reaches Firebase alone, with the name unchanged, and does nothing when no handler exists.
void RemoteValues::Log_CustomFireBase_Event(std::string_view EventName) {
  ToFirebase(EventName);
}

void RemoteValues::LogCustomEvent(std::string_view eventName) {
  SendFixedDesign(GetWorld(), eventName);
}

// Matches LogCustomEvent for GameAnalytics and AppMetrica but leaves Firebase out.
void RemoteValues::LogCustomFTUXEvent(std::string_view eventString) {
  SendDesign(GetWorld(), eventString, {"Design", eventString}, kNoFirebase);
}

// The group "18-24" gives the id "Age_Group: 18-24", colon and space included. AppMetrica gets the
// label and the group as two texts, and here the label stands where other design events have
// "Design".
void RemoteValues::LogUserAgeEvent(std::string_view ageGroup) {
  const std::string id = Cat({"Age_Group: ", ageGroup});
  SendDesign(GetWorld(), id, {"Age_Group: ", ageGroup}, id);
}

// ---- Fixed design events: operation, id ----
// clang-format off
void RemoteValues::LogOpenFirst()           { SendFixedDesign(GetWorld(), "Open_First"); }
// Each row sends its one id to all three services, so changing a literal renames the event in all
// of them at once.
void RemoteValues::LogGameStart()           { SendFixedDesign(GetWorld(), "Game_Start"); }
void RemoteValues::LogPlayerProfile()       { SendFixedDesign(GetWorld(), "Player_Profile"); }
void RemoteValues::LogPlayButton()          { SendFixedDesign(GetWorld(), "Play_Button"); }
void RemoteValues::LogCharacterSelected()   { SendFixedDesign(GetWorld(), "Character_Selected"); }
void RemoteValues::LogVehicle_Selected()    { SendFixedDesign(GetWorld(), "Vehicle_Selected"); }
void RemoteValues::LogWeapon_Selected()     { SendFixedDesign(GetWorld(), "Weapon_Selected"); }
// The ids pair an outcome with the button pressed. Next exists only after a completed game and
// Resume only in the pause group; Home and Restart occur in all three.
void RemoteValues::LogGameCompleteHome()    { SendFixedDesign(GetWorld(), "Game_Complete_Home"); }
void RemoteValues::LogGameCompleteRestart() { SendFixedDesign(GetWorld(), "Game_Complete_Restart"); }
void RemoteValues::LogGameCompleteNext()    { SendFixedDesign(GetWorld(), "Game_Complete_Next"); }
void RemoteValues::LogGameFailedHome()      { SendFixedDesign(GetWorld(), "Game_Failed_Home"); }
void RemoteValues::LogGameFailedRestart()   { SendFixedDesign(GetWorld(), "Game_Failed_Restart"); }
void RemoteValues::LogGamePauseHome()       { SendFixedDesign(GetWorld(), "Game_Pause_Home"); }
void RemoteValues::LogGamePauseRestart()    { SendFixedDesign(GetWorld(), "Game_Pause_Restart"); }
void RemoteValues::LogGamePauseResume()     { SendFixedDesign(GetWorld(), "Game_Pause_Resume"); }
// The first-time variant has no Firebase event.
void RemoteValues::LogOpenFirst_FTUX() {
  SendDesign(GetWorld(), "Open_First_FTUX", {"Design", "Open_First_FTUX"}, kNoFirebase);
}
// clang-format on

// ---- Selection events: GameAnalytics id (also Firebase's), AppMetrica texts ----
// Note "Selected_Env_" against "Selected_Env" and "Selected_Level_" against "Selected_Level".

void RemoteValues::LogSelectedLevel(int selectedLevelNumber) {
  // Kept in a named string because the AppMetrica list holds only views, and the digits must
  // outlive the call that reads them.
  const std::string n = N(selectedLevelNumber);
  const std::string id = Cat({"Selected_Level_", n});
  SendDesign(GetWorld(), id, {"Design", "Selected_Level", n}, id);
}

// AppMetrica gets the mode as a text of its own, so "Race" is sent as "Design", "Selected_Mode",
// "Race", against the joined "Selected_Mode_Race" elsewhere.
void RemoteValues::LogSelectedMode(std::string_view m) {
  const std::string id = Cat({"Selected_Mode_", m});
  SendDesign(GetWorld(), id, {"Design", "Selected_Mode", m}, id);
}

// With m "Race" and level 3 the id is "Mode_Race_Selected_Level_3", while AppMetrica gets
// "Mode_Race" and "Selected_Level3". The number is glued on here, whereas LogSelectedLevel sends
// it as a separate text.
void RemoteValues::LogModeNSelectedLevel(std::string_view m, int selectedLevelNumber) {
  const std::string n = N(selectedLevelNumber);
  const std::string id = Cat({"Mode_", m, "_Selected_Level_", n});
  // The strings built inside the braces live until the end of this statement, which covers the
  // whole call. Moving the list into a named variable first would leave its views dangling.
  SendDesign(GetWorld(), id, {"Design", Cat({"Mode_", m}), Cat({"Selected_Level", n})}, id);
}

void RemoteValues::LogSelectedEnviornment(std::string_view e) {
  const std::string id = Cat({"Selected_Env_", e});
  SendDesign(GetWorld(), id, {"Design", Cat({"Selected_Env", e})}, id);
}

// This id has no underscore after "Env", unlike the one in LogSelectedEnviornment: "City" and
// "Race" give "Selected_EnvCity_Mode_Race".
void RemoteValues::LogSelectedEnviornmentMode(std::string_view e, std::string_view m) {
  const std::string id = Cat({"Selected_Env", e, "_Mode_", m});
  SendDesign(GetWorld(), id, {"Design", Cat({"Selected_Env", e}), Cat({"Mode_", m})}, id);
}

// Takes m before e, the reverse of LogSelectedEnviornmentMode. Both are string views, so swapped
// arguments compile and only show up as wrong ids.
void RemoteValues::LogSelectedEnviornmentModeLevel(std::string_view m, std::string_view e,
                                                   int selectedLevelNumber) {
  const std::string n = N(selectedLevelNumber);
  const std::string id = Cat({"Mode_", m, "_Env_", e, "_Selected_Level_", n});
  SendDesign(GetWorld(), id, {"Design", Cat({"Mode_", m}), Cat({"Env", e}), Cat({"Selected_Level", n})}, id);
}

// ---- Level progression ----
// Note the Firebase id of the mode start: no underscore between "_Start_Level" and the number.

void RemoteValues::LogLevelStart(int levelNumber) {
  // The same id serves GameAnalytics, Firebase and the middle AppMetrica text: level 5 gives
  // "Start_Level_5" in all three places.
  const std::string id = Cat({"Start_Level_", N(levelNumber)});
  SendProgression(GetWorld(), GAProgressionStatus::Start, id, kNoScore, {"Progression", id, "Start"}, id);
}

// All three services differ here. For "Race" and level 5, GameAnalytics gets
// "Mode_Race_Start_Level_5", AppMetrica gets "Mode_Race", "Race_Level_5", "Start Level5", and
// Firebase gets "Mode_Race_Start_Level5".
void RemoteValues::LogLevelStart(std::string_view m, int levelNumber) {
  const std::string n = N(levelNumber);
  SendProgression(GetWorld(), GAProgressionStatus::Start, Cat({"Mode_", m, "_Start_Level_", n}), kNoScore,
                  {"Progression", Cat({"Mode_", m}), Cat({m, "_Level_", n}), Cat({"Start Level", n})},
                  Cat({"Mode_", m, "_Start_Level", n}));
}

// The id puts the mode first, but the joined AppMetrica text puts the environment first:
// "City_Race_Level_5". Firebase shares the GameAnalytics id in this overload.
void RemoteValues::LogLevelStart(std::string_view m, std::string_view e, int levelNumber) {
  const std::string n = N(levelNumber);
  const std::string id = Cat({"Mode_", m, "_Env_", e, "_Start_Level_", n});
  SendProgression(GetWorld(), GAProgressionStatus::Start, id, kNoScore,
                  {"Progression", Cat({"Mode_", m}), Cat({"Env_", e}), Cat({e, "_", m, "_Level_", n}),
                   Cat({"Start Level", n})},
                  id);
}

void RemoteValues::LogLevelCompleteSuccessful(int levelNumber) {
  const std::string id = Cat({"Complete_Level_", N(levelNumber)});
  SendProgression(GetWorld(), GAProgressionStatus::Complete, id, kNoScore, {"Progression", id, "Complete"},
                  id);
}

// The score goes to GameAnalytics only; AppMetrica and Firebase receive exactly what the overload
// without a score sends.
void RemoteValues::LogLevelCompleteSuccessful(int levelNumber, float levelScore) {
  const std::string id = Cat({"Complete_Level_", N(levelNumber)});
  SendProgression(GetWorld(), GAProgressionStatus::Complete, id, levelScore, {"Progression", id, "Complete"},
                  id);
}

// Unlike the start event for a mode, Firebase gets the same id as GameAnalytics, with the
// underscore before the number.
void RemoteValues::LogLevelCompleteSuccessful(std::string_view m, int levelNumber, float levelScore) {
  const std::string n = N(levelNumber);
  const std::string id = Cat({"Mode_", m, "_Complete_Level_", n});
  SendProgression(GetWorld(), GAProgressionStatus::Complete, id, levelScore,
                  {"Progression", Cat({"Mode_", m}), Cat({m, "_Level_", n}), Cat({"Complete Level", n})}, id);
}

void RemoteValues::LogLevelCompleteSuccessful(std::string_view m, std::string_view e, int levelNumber,
                                              float levelScore) {
  const std::string n = N(levelNumber);
  const std::string id = Cat({"Mode_", m, "_Env_", e, "_Complete_Level_", n});
  SendProgression(GetWorld(), GAProgressionStatus::Complete, id, levelScore,
                  {"Progression", Cat({"Mode_", m}), Cat({"Env_", e}), Cat({e, "_", m, "_Level_", n}),
                   Cat({"Complete Level", n})},
                  id);
}

// The id says "Failed" while the closing AppMetrica text says "Fail"; both spellings are part of
// the event names.
void RemoteValues::LogLevelCompleteFailed(int levelNumber) {
  const std::string id = Cat({"Failed_Level_", N(levelNumber)});
  SendProgression(GetWorld(), GAProgressionStatus::Fail, id, kNoScore, {"Progression", id, "Fail"}, id);
}

void RemoteValues::LogLevelCompleteFailed(int levelNumber, float levelScore) {
  const std::string id = Cat({"Failed_Level_", N(levelNumber)});
  SendProgression(GetWorld(), GAProgressionStatus::Fail, id, levelScore, {"Progression", id, "Fail"}, id);
}

// For "Race" and level 5 the id is "Mode_Race_Failed_Level_5" and the last AppMetrica text is
// "Fail Level5", with a space and no underscore.
void RemoteValues::LogLevelCompleteFailed(std::string_view m, int levelNumber, float levelScore) {
  const std::string n = N(levelNumber);
  const std::string id = Cat({"Mode_", m, "_Failed_Level_", n});
  SendProgression(GetWorld(), GAProgressionStatus::Fail, id, levelScore,
                  {"Progression", Cat({"Mode_", m}), Cat({m, "_Level_", n}), Cat({"Fail Level", n})}, id);
}

void RemoteValues::LogLevelCompleteFailed(std::string_view m, std::string_view e, int levelNumber,
                                          float levelScore) {
  const std::string n = N(levelNumber);
  const std::string id = Cat({"Mode_", m, "_Env_", e, "_Failed_Level_", n});
  SendProgression(GetWorld(), GAProgressionStatus::Fail, id, levelScore,
                  {"Progression", Cat({"Mode_", m}), Cat({"Env_", e}), Cat({e, "_", m, "_Level_", n}),
                   Cat({"Fail Level", n})},
                  id);
}

// ---- Tasks and first-time levels ----

void RemoteValues::LogTaskStart(std::string_view taskName) {
  // GameAnalytics gets the bare task name and relies on the status to tell start, fail and
  // complete apart. The other two services carry the stage in their texts, so SendProgression's
  // single flow is written out here.
  GA(GetWorld()).NewProgressionEvent(GAProgressionStatus::Start, taskName);
  AppMatricaEvents::Log_Progression_Event(GetWorld(), {"Progression", "Task_Start", taskName});
  ToFirebase(Cat({"Task_Start_", taskName}));
}

void RemoteValues::LogTaskFailed(std::string_view taskName, float taskScore) {
  // The score travels as text from FloatText, so this does not go through the integer conversion
  // in SendProgression.
  GA(GetWorld()).NewProgressionEvent(GAProgressionStatus::Fail, taskName, FloatText(taskScore));
  AppMatricaEvents::Log_Progression_Event(GetWorld(), {"Progression", "Task_Fail", taskName});
  ToFirebase(Cat({"Task_Fail_", taskName}));
}

void RemoteValues::LogTaskSuccessful(std::string_view taskName, float taskScore) {
  GA(GetWorld()).NewProgressionEvent(GAProgressionStatus::Complete, taskName, FloatText(taskScore));
  AppMatricaEvents::Log_Progression_Event(GetWorld(), {"Progression", "Task_Complete", taskName});
  ToFirebase(Cat({"Task_Complete_", taskName}));
}

// Name and number are joined without a separator: "Intro" and 2 give "FTUX_Intro2". The start has
// no Firebase event, though failing and completing do.
void RemoteValues::LogLevelStart_FTUX(std::string_view levelName, int levelNumber) {
  const std::string n = N(levelNumber);
  SendProgression(GetWorld(), GAProgressionStatus::Start, Cat({"FTUX_", levelName, n}), kNoScore,
                  {"Progression", "Start_FTUX", levelName, n}, kNoFirebase);
}

// GameAnalytics reuses the id of the start event and tells them apart by status, while Firebase
// needs the stage in the name: "Fail_FTUX_Intro2".
void RemoteValues::LogLevelCompleteFailed_FTUX(std::string_view levelName, int levelNumber,
                                               float levelScore) {
  const std::string n = N(levelNumber);
  SendProgression(GetWorld(), GAProgressionStatus::Fail, Cat({"FTUX_", levelName, n}), levelScore,
                  {"Progression", "Fail_FTUX", levelName, n}, Cat({"Fail_FTUX_", levelName, n}));
}

void RemoteValues::LogLevelCompleteSuccessful_FTUX(std::string_view levelName, int levelNumber,
                                                   float levelScore) {
  const std::string n = N(levelNumber);
  SendProgression(GetWorld(), GAProgressionStatus::Complete, Cat({"FTUX_", levelName, n}), levelScore,
                  {"Progression", "Complete_FTUX", levelName, n}, Cat({"Complete_FTUX_", levelName, n}));
}

// ---- Economy ----

void RemoteValues::LogResourceEvent(bool isAdd, float Ammount, std::string_view ItemType) {
  // Only AppMetrica and Firebase use this text; GameAnalytics gets the float itself, with the
  // direction carried by the flow type.
  const std::string amount = FloatText(Ammount);
  GA(GetWorld())
      .NewResourceEvent(isAdd ? services::GAResourceFlowType::Source : services::GAResourceFlowType::Sink,
                        "Coins", Ammount, ItemType, "");
  AppMatricaEvents::Log_Design_Event(GetWorld(), {"Design", isAdd ? "Source_Coins" : "Sink_Coins", amount});
  ToFirebase(Cat({isAdd ? "Source_Coins_" : "Sink_Coins_", amount}));
}

// GameAnalytics gets the fields separately, the others one joined text: 500, "car_2", "Buggy"
// gives "Virtual Currency_500_Shop Purchase_car_2_Item Name_Buggy".
void RemoteValues::LogShopPurchaseEvent(int price, std::string_view itemID, std::string_view itemName) {
  const std::string p =
      Cat({"Virtual Currency_", N(price), "_Shop Purchase_", itemID, "_Item Name_", itemName});
  GA(GetWorld()).NewBusinessEvent("Virtual Currency", price, "Shop Purchase", itemID, itemName);
  AppMatricaEvents::Log_Design_Event(GetWorld(), {"ShopPurchase", p});
  ToFirebase(p);
}

void RemoteValues::LogIAPPurchaseEvent(int price, std::string_view itemID, std::string_view itemName) {
  // The double underscore before "Item Id" is part of the event name, as are the spaces.
  // AppMetrica files this under "ShopPurchase" too, so the "USD_" prefix is what separates it from
  // shop purchases.
  const std::string q = Cat({"USD_", N(price), "_IAP Purchase__Item Id_", itemID, "_Item Name_", itemName});
  GA(GetWorld()).NewBusinessEvent("USD", price, "IAP Purchase", itemID, itemName);
  AppMatricaEvents::Log_Design_Event(GetWorld(), {"ShopPurchase", q});
  ToFirebase(q);
}

void RemoteValues::LogRewardEvent(float rewardAmount, std::string_view rewardType) {
  // The closing underscore after the reward type belongs to the id that AppMetrica and Firebase
  // receive.
  const std::string r = Cat({"VirtualCurrency_", FloatText(rewardAmount), "_Reward Type_", rewardType, "_"});
  GA(GetWorld())
      .NewResourceEvent(services::GAResourceFlowType::Sink, "VirtualCurrency", rewardAmount, rewardType, "");
  AppMatricaEvents::Log_Design_Event(GetWorld(), {"ShopPurchase", r});
  ToFirebase(r);
}

// ---- Average time: the colons of the GameAnalytics ids separate the levels of its design hierarchy ----

void RemoteValues::LogAverageTimeEvent(int levelNumber, int levelAvgTime) {
  const std::string n = N(levelNumber);
  const std::string t = N(levelAvgTime);
  // Level 4 and time 90 give "AverageTime:_Level_4:_Time_90_Sec", three hierarchy levels.
  // AppMetrica expresses the same nesting as separate texts, without colons.
  SendDesign(GetWorld(), Cat({"AverageTime:_Level_", n, ":_Time_", t, "_Sec"}),
             {"AverageTime", Cat({"AverageTime_Level_", n}), Cat({"AverageTime_", t, "_Sec"})}, kNoFirebase);
}

void RemoteValues::LogAverageTimeEvent(std::string_view m, int levelNumber, int levelAvgTime) {
  const std::string n = N(levelNumber);
  const std::string t = N(levelAvgTime);
  SendDesign(GetWorld(), Cat({"AverageTime:_Mode_", m, ":_Level_", n, ":_Time_", t, "_Sec"}),
             {"AverageTime", m, Cat({"AverageTime_", m, "_Level_", n}), Cat({"AverageTime_", t, "_Sec"})},
             kNoFirebase);
}

// "Mode_" has no underscore after its colon here, unlike in the overload without e:
// "AverageTime:_Env_City:Mode_Race:_Level_4:_Time_90_Sec". That makes five parts, the most a
// GameAnalytics design id may have, so no further level can be added.
void RemoteValues::LogAverageTimeEvent(std::string_view m, std::string_view e, int levelNumber,
                                       int levelAvgTime) {
  const std::string n = N(levelNumber);
  const std::string t = N(levelAvgTime);
  SendDesign(
      GetWorld(), Cat({"AverageTime:_Env_", e, ":Mode_", m, ":_Level_", n, ":_Time_", t, "_Sec"}),
      {"AverageTime", e, m, Cat({"AverageTime_", e, "_", m, "_Level_", n}), Cat({"AverageTime_", t, "_Sec"})},
      kNoFirebase);
}

}  // namespace lancer::ads
