/*
 * Names the operations a scenario can call, describes their arguments, and matches a JSON call to
 * one of them. Most of the table is made from member function pointers: KindOf derives the kind of
 * each parameter, and Convert later hands the stored value over as that parameter's type.
 * ResolveCall picks an entry by name, argument count and types, while ReadArg fills in the values;
 * running the entry is left to the caller. An entry's function expects one value per listed kind,
 * each holding the matching type, which is what ResolveCall delivers.
 */
#include "sim/hub_operations.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ads/networks/thread_dispatcher.h"
#include "ads/placements/placement_families.h"
#include "ads/placements/remote_values.h"
#include "analytics/adjust_handler.h"
#include "analytics/level_time_calculation.h"
#include "platform/json/diagnostics.h"
#include "platform/json/value_reader.h"
#include "services/rate_us_controller.h"

namespace lancer::sim {
namespace {

using ads::RemoteValues;

// Maps a parameter type to the kind that ReadArg checks and Signature prints. Const and references
// are stripped first, so const std::string& and std::string both give kText. The branches have to
// match those of Convert: a type added here and not there would fall into Convert's last branch
// and be treated as a reward.
template <class T>
constexpr ArgKind KindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int>)
    return ArgKind::kInt;
  else if constexpr (std::is_same_v<U, float>)
    return ArgKind::kFloat;
  else if constexpr (std::is_same_v<U, bool>)
    return ArgKind::kBool;
  else if constexpr (std::is_same_v<U, std::string_view> || std::is_same_v<U, std::string>)
    return ArgKind::kText;
  else {
    // The condition depends on T, so it is checked only for types that reach this branch. A member
    // with a double parameter, for example, stops the build here.
    static_assert(std::is_same_v<U, std::function<void()>>, "unsupported argument type of a hub operation");
    return ArgKind::kReward;
  }
}

// Turns a stored value into the argument for a parameter of type T. decltype(auto) keeps the
// reference that std::get returns, and a string_view points into the stored string, so the values
// have to outlive the member call. std::get throws std::bad_variant_access when the value holds
// another type. The last branch has the context make the callback from the text.
template <class T>
decltype(auto) Convert(OperationContext& context, const ArgValue& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int>)
    return std::get<std::int32_t>(value);
  else if constexpr (std::is_same_v<U, float>)
    return std::get<float>(value);
  else if constexpr (std::is_same_v<U, bool>)
    return std::get<bool>(value);
  else if constexpr (std::is_same_v<U, std::string_view>)
    return std::string_view(std::get<std::string>(value));
  else if constexpr (std::is_same_v<U, std::string>)
    return std::get<std::string>(value);
  else
    return context.reward(std::get<std::string>(value));
}

// One entry per member function; the argument kinds follow its parameter types.
template <class... A>
Operation Method(std::string name, void (RemoteValues::*method)(A...)) {
  // For a member taking (std::string_view, int) the kinds become {kText, kInt}. An overloaded
  // member cannot be deduced from its name alone, so its entries spell out the parameter types, as
  // in Method<int>.
  return {
      std::move(name), {KindOf<A>()...}, [method](OperationContext& context, std::span<const ArgValue> args) {
        // The index sequence pairs each parameter type with its position, so the first type
        // converts args[0], the second args[1], and so on. C++ does not fix the order in which
        // function arguments are evaluated, so one conversion must not depend on another.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
          (context.hub.*method)(Convert<A>(context, args[I])...);
        }
        (std::index_sequence_for<A...>{});
      }};
}

// One entry per member function of another unique framework component, reached through its Instance;
// nothing happens while there is none.
template <class T, class... A>
Operation Member(std::string name, void (T::*method)(A...)) {
  return {
      std::move(name), {KindOf<A>()...}, [method](OperationContext& context, std::span<const ArgValue> args) {
        // Looked up at each call, since the table is built once and the component may come or go
        // afterwards.
        T* target = T::Instance.Get();
        if (!target) return;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
          (target->*method)(Convert<A>(context, args[I])...);
        }
        (std::index_sequence_for<A...>{});
      }};
}

// An empty text gives '\0', because calling front() on an empty string is undefined.
char FirstChar(const ArgValue& value) {
  const std::string& text = std::get<std::string>(value);
  return text.empty() ? '\0' : text.front();
}

// The named placements, from the hub's own tables, so that a new placement needs no line here.
void AddPlacements(std::vector<Operation>& ops) {
  // The callback receives one value per family and uses nothing but its type, through which it
  // reaches the static placement table.
  ads::ForEachPlacementFamily([&](auto family) {
    using Family = decltype(family);
    constexpr bool kRewarded = Family::kFormat == "rewarded";
    constexpr bool kNamed = std::is_same_v<Family, ads::DirectControlledRewardedFamily>;
    for (const auto& entry : Family::kPlacements) {
      // The order of the pushes is the order of the arguments: reward first, then name. An entry
      // that gets both takes two texts, the first passed to context.reward and the second used as
      // placementName; an entry that gets neither is called without arguments.
      std::vector<ArgKind> kinds;
      if (kRewarded) kinds.push_back(ArgKind::kReward);
      // The direct-controlled placements take their caller's placement name.
      if (kNamed || entry.operation == "DirectControlled_Interstitial_Ad") kinds.push_back(ArgKind::kText);
      // The lambda below keeps this view, so the text in kPlacements has to live as long as the
      // operation table.
      const std::string_view operation = entry.operation;
      ops.push_back({std::string(operation), kinds,
                     [operation, kinds](OperationContext& context, std::span<const ArgValue> args) {
                       ads::PlacementArguments arguments;
                       // Both kinds pushed above are stored as std::string, so one std::get serves
                       // either, and the kind decides which field the text goes to.
                       for (std::size_t i = 0; i < kinds.size(); ++i) {
                         const std::string& text = std::get<std::string>(args[i]);
                         if (kinds[i] == ArgKind::kReward)
                           arguments.reward = context.reward(text);
                         else
                           arguments.placementName = text;
                       }
                       ads::RequestPlacement(context.hub, operation, std::move(arguments));
                     }});
    }
  });
}

// Overloads are entered as separate operations under one name. The forms written out here under a
// shared name differ in argument count, for example LogLevelStart with one, two or three, so the
// count alone separates them. A new form with a count already in use would be told apart by its
// types, with the earlier entry tried first.
std::vector<Operation> BuildOperations() {
  std::vector<Operation> ops;
  AddPlacements(ops);

  // The generic operations behind the placements, the mappings, hides and direct calls.
  ops.push_back(Method("Call_Banner_Ad", &RemoteValues::Call_Banner_Ad));
  ops.push_back(Method("Call_Square_Banner_Ad", &RemoteValues::Call_Square_Banner_Ad));
  ops.push_back(Method("Call_Interstitial_Ad", &RemoteValues::Call_Interstitial_Ad));
  ops.push_back(Method("Call_Rewarded_Ad", &RemoteValues::Call_Rewarded_Ad));
  ops.push_back(Method("Call_AppOpen_Ad", &RemoteValues::Call_AppOpen_Ad));
  ops.push_back(Method("Admob_BannerSize", &RemoteValues::Admob_BannerSize));
  ops.push_back(Method("Admob_BannerPositon", &RemoteValues::Admob_BannerPositon));
  ops.push_back(Method("Max_BannerPositon", &RemoteValues::Max_BannerPositon));
  ops.push_back(Method("Admob_Square_BannerPositon", &RemoteValues::Admob_Square_BannerPositon));
  ops.push_back(Method("Max_Square_BannerPositon", &RemoteValues::Max_Square_BannerPositon));
  ops.push_back(Method("Hide_All_Banner_Ad", &RemoteValues::Hide_All_Banner_Ad));
  ops.push_back(Method("Hide_Admob_Banner", &RemoteValues::Hide_Admob_Banner));
  ops.push_back(Method("Hide_MAX_Banner", &RemoteValues::Hide_MAX_Banner));
  ops.push_back(Method("Hide_All_SquareBanner_Ad", &RemoteValues::Hide_All_SquareBanner_Ad));
  ops.push_back(Method("Show_Admob_Banner_Top", &RemoteValues::Show_Admob_Banner_Top));
  ops.push_back(Method("Show_MAX_Banner_Top", &RemoteValues::Show_MAX_Banner_Top));
  ops.push_back(Method("ShowAppOpenAd", &RemoteValues::ShowAppOpenAd));
  // Method takes non-const members that return void; this hand-written entry has no such limit and
  // ignores any result.
  ops.push_back({"AppOpenFromBackGroundStatus", {}, [](OperationContext& context, std::span<const ArgValue>) {
                   context.hub.AppOpenFromBackGroundStatus();
                 }});
  ops.push_back(Method("Show_Admob_Direct_Interstitial", &RemoteValues::Show_Admob_Direct_Interstitial));
  ops.push_back(Method("Show_Max_Direct_Interstitial", &RemoteValues::Show_Max_Direct_Interstitial));
  ops.push_back(Method("Show_Max_Direct_Interstitial_Without_Loading",
                       &RemoteValues::Show_Max_Direct_Interstitial_Without_Loading));
  ops.push_back(Method("ShowDirectAdmob_AdNow", &RemoteValues::ShowDirectAdmob_AdNow));
  ops.push_back(Method("ShowDirectMax_AdNow", &RemoteValues::ShowDirectMax_AdNow));
  ops.push_back(Method("ResetDelayAdTimer", &RemoteValues::ResetDelayAdTimer));
  ops.push_back(Method("ResetInitialAdAdTimer", &RemoteValues::ResetInitialAdAdTimer));

  // Level and settings.
  ops.push_back(Method<int>("User_Current_Level", &RemoteValues::User_Current_Level));
  ops.push_back(Method("updateLevel", &RemoteValues::updateLevel));
  ops.push_back(Method("RateUs", &RemoteValues::RateUs));
  ops.push_back(Method("GetConfig", &RemoteValues::GetConfig));
  ops.push_back(Method("CheckForTimerChange", &RemoteValues::CheckForTimerChange));
  // Free mode and ad breaks.
  ops.push_back(Method("Start_FreeMode_RandomAdBreak", &RemoteValues::Start_FreeMode_RandomAdBreak));
  ops.push_back(Method("Stop_FreeMode_RandomAdBreak", &RemoteValues::Stop_FreeMode_RandomAdBreak));
  ops.push_back(Method("ShowAdBreakInterstitial_Ad", &RemoteValues::ShowAdBreakInterstitial_Ad));
  // Coin test calls.
  ops.push_back(Method("TestRewardedCallMAX", &RemoteValues::TestRewardedCallMAX));
  ops.push_back(Method("TestRewardedCallAdmob", &RemoteValues::TestRewardedCallAdmob));
  ops.push_back(Method("TestRewardedCallBack", &RemoteValues::TestRewardedCallBack));

  // The rating prompt's buttons (the panel RateUs opens): stars, rate, close.
  using player_services::RateUsController;
  // These entries resolve even while no RateUsController exists, so a scenario gets no error when
  // such a call has no effect.
  ops.push_back(Member("RateUsStarNumberWise", &RateUsController::RateUsStarNumberWise));
  ops.push_back(Member("RateUsPressed", &RateUsController::RateUsPressed));
  ops.push_back(Member("CloseRateUs", &RateUsController::CloseRateUs));
  // The level timer of the catalogue.
  using analytics::LevelTimeCalculation;
  ops.push_back(Member("StartLevelTimer", &LevelTimeCalculation::StartLevelTimer));
  ops.push_back(Member("PauseLevelTimer", &LevelTimeCalculation::PauseLevelTimer));
  ops.push_back(Member("ResumeLevelTimer", &LevelTimeCalculation::ResumeLevelTimer));
  // Explicit template arguments start at the first parameter, so the component type has to be
  // given along with the parameter types that choose the overload.
  ops.push_back(
      Member<LevelTimeCalculation, int>("CompleteLevelTimer", &LevelTimeCalculation::CompleteLevelTimer));
  ops.push_back(Member<LevelTimeCalculation, std::string_view, int>(
      "CompleteLevelTimer", &LevelTimeCalculation::CompleteLevelTimer));
  ops.push_back(Member<LevelTimeCalculation, std::string_view, std::string_view, int>(
      "CompleteLevelTimer", &LevelTimeCalculation::CompleteLevelTimer));
  ops.push_back(Member("GameFailResetTime", &LevelTimeCalculation::GameFailResetTime));
  // Adjust's data-sharing options; the two flags are the first character of their texts.
  ops.push_back({"AdjustUpdateOption",
                 {ArgKind::kText, ArgKind::kText, ArgKind::kText},
                 [](OperationContext&, std::span<const ArgValue> args) {
                   // The first text is passed whole and the other two are cut to one character:
                   // "1", "1", "0" arrives as "1", '1', '0'.
                   if (analytics::AdjustHandler* adjust = analytics::AdjustHandler::Instance.Get())
                     adjust->AdjustUpdateOption(std::get<std::string>(args[0]), FirstChar(args[1]),
                                                FirstChar(args[2]));
                 }});
  // Fault injection: an action on the main-thread queue that throws, with the text as its message.
  ops.push_back(
      {"QueueThrowingAction", {ArgKind::kText}, [](OperationContext&, std::span<const ArgValue> args) {
         // The init-capture copies the text, so the queued action does not depend on args still
         // existing when it runs.
         ads::ThreadDispatcher::Enqueue(
             [message = std::get<std::string>(args[0])] { throw std::runtime_error(message); });
       }});

  // The game event catalogue.
  ops.push_back(Method("Log_CustomAppMatrica_Event", &RemoteValues::Log_CustomAppMatrica_Event));
  ops.push_back(Method("Log_CustomFireBase_Event", &RemoteValues::Log_CustomFireBase_Event));
  ops.push_back(Method("LogCustomEvent", &RemoteValues::LogCustomEvent));
  ops.push_back(Method("LogCustomFTUXEvent", &RemoteValues::LogCustomFTUXEvent));
  ops.push_back(Method("LogUserAgeEvent", &RemoteValues::LogUserAgeEvent));
  ops.push_back(Method("LogOpenFirst", &RemoteValues::LogOpenFirst));
  ops.push_back(Method("LogOpenFirst_FTUX", &RemoteValues::LogOpenFirst_FTUX));
  ops.push_back(Method("LogGameStart", &RemoteValues::LogGameStart));
  ops.push_back(Method("LogPlayerProfile", &RemoteValues::LogPlayerProfile));
  ops.push_back(Method("LogPlayButton", &RemoteValues::LogPlayButton));
  ops.push_back(Method("LogCharacterSelected", &RemoteValues::LogCharacterSelected));
  ops.push_back(Method("LogVehicle_Selected", &RemoteValues::LogVehicle_Selected));
  ops.push_back(Method("LogWeapon_Selected", &RemoteValues::LogWeapon_Selected));
  ops.push_back(Method("LogGameCompleteHome", &RemoteValues::LogGameCompleteHome));
  ops.push_back(Method("LogGameCompleteRestart", &RemoteValues::LogGameCompleteRestart));
  ops.push_back(Method("LogGameCompleteNext", &RemoteValues::LogGameCompleteNext));
  ops.push_back(Method("LogGameFailedHome", &RemoteValues::LogGameFailedHome));
  ops.push_back(Method("LogGameFailedRestart", &RemoteValues::LogGameFailedRestart));
  ops.push_back(Method("LogGamePauseHome", &RemoteValues::LogGamePauseHome));
  ops.push_back(Method("LogGamePauseRestart", &RemoteValues::LogGamePauseRestart));
  ops.push_back(Method("LogGamePauseResume", &RemoteValues::LogGamePauseResume));
  ops.push_back(Method("LogSelectedLevel", &RemoteValues::LogSelectedLevel));
  ops.push_back(Method("LogSelectedMode", &RemoteValues::LogSelectedMode));
  ops.push_back(Method("LogModeNSelectedLevel", &RemoteValues::LogModeNSelectedLevel));
  ops.push_back(Method("LogSelectedEnviornment", &RemoteValues::LogSelectedEnviornment));
  ops.push_back(Method("LogSelectedEnviornmentMode", &RemoteValues::LogSelectedEnviornmentMode));
  ops.push_back(Method("LogSelectedEnviornmentModeLevel", &RemoteValues::LogSelectedEnviornmentModeLevel));
  // The explicit types choose the overload and also fix the kinds: this form is listed as
  // LogLevelStart(int), the next one as LogLevelStart(text, int).
  ops.push_back(Method<int>("LogLevelStart", &RemoteValues::LogLevelStart));
  ops.push_back(Method<std::string_view, int>("LogLevelStart", &RemoteValues::LogLevelStart));
  ops.push_back(
      Method<std::string_view, std::string_view, int>("LogLevelStart", &RemoteValues::LogLevelStart));
  ops.push_back(Method<int>("LogLevelCompleteSuccessful", &RemoteValues::LogLevelCompleteSuccessful));
  ops.push_back(Method<int, float>("LogLevelCompleteSuccessful", &RemoteValues::LogLevelCompleteSuccessful));
  ops.push_back(Method<std::string_view, int, float>("LogLevelCompleteSuccessful",
                                                     &RemoteValues::LogLevelCompleteSuccessful));
  ops.push_back(Method<std::string_view, std::string_view, int, float>(
      "LogLevelCompleteSuccessful", &RemoteValues::LogLevelCompleteSuccessful));
  ops.push_back(Method<int>("LogLevelCompleteFailed", &RemoteValues::LogLevelCompleteFailed));
  ops.push_back(Method<int, float>("LogLevelCompleteFailed", &RemoteValues::LogLevelCompleteFailed));
  ops.push_back(
      Method<std::string_view, int, float>("LogLevelCompleteFailed", &RemoteValues::LogLevelCompleteFailed));
  ops.push_back(Method<std::string_view, std::string_view, int, float>(
      "LogLevelCompleteFailed", &RemoteValues::LogLevelCompleteFailed));
  ops.push_back(Method("LogTaskStart", &RemoteValues::LogTaskStart));
  ops.push_back(Method("LogTaskFailed", &RemoteValues::LogTaskFailed));
  ops.push_back(Method("LogTaskSuccessful", &RemoteValues::LogTaskSuccessful));
  ops.push_back(Method("LogLevelStart_FTUX", &RemoteValues::LogLevelStart_FTUX));
  ops.push_back(Method("LogLevelCompleteFailed_FTUX", &RemoteValues::LogLevelCompleteFailed_FTUX));
  ops.push_back(Method("LogLevelCompleteSuccessful_FTUX", &RemoteValues::LogLevelCompleteSuccessful_FTUX));
  ops.push_back(Method("LogResourceEvent", &RemoteValues::LogResourceEvent));
  ops.push_back(Method("LogShopPurchaseEvent", &RemoteValues::LogShopPurchaseEvent));
  ops.push_back(Method("LogIAPPurchaseEvent", &RemoteValues::LogIAPPurchaseEvent));
  ops.push_back(Method("LogRewardEvent", &RemoteValues::LogRewardEvent));
  // The shortest form already takes two ints, so a call with one argument matches no form and is
  // answered with the list of all three.
  ops.push_back(Method<int, int>("LogAverageTimeEvent", &RemoteValues::LogAverageTimeEvent));
  ops.push_back(
      Method<std::string_view, int, int>("LogAverageTimeEvent", &RemoteValues::LogAverageTimeEvent));
  ops.push_back(Method<std::string_view, std::string_view, int, int>("LogAverageTimeEvent",
                                                                     &RemoteValues::LogAverageTimeEvent));
  return ops;
}

// Reads one JSON argument as `kind`; the checks are the document readers' own, so a scenario accepts
// and refuses numbers exactly as documents do.
std::optional<json::ValueError> ReadArg(ArgKind kind, const nlohmann::json& value, ArgValue& out) {
  // Each local has the exact type that Convert later asks std::get for, so changing one means
  // changing both places. out is assigned after a successful read, so on an error it keeps its
  // earlier value.
  switch (kind) {
    case ArgKind::kInt: {
      std::int32_t number = 0;
      if (auto error = json::ReadInt32(value, number)) return error;
      out = number;
      return std::nullopt;
    }
    case ArgKind::kFloat: {
      float number = 0;
      if (auto error = json::ReadFloat(value, number)) return error;
      out = number;
      return std::nullopt;
    }
    case ArgKind::kBool: {
      bool flag = false;
      if (auto error = json::ReadBool(value, flag)) return error;
      out = flag;
      return std::nullopt;
    }
    case ArgKind::kText:
    case ArgKind::kReward: {
      // A reward stays plain text at this stage. It becomes a callback when the operation runs, so
      // resolving a call creates none.
      std::string text;
      if (auto error = json::ReadString(value, text)) return error;
      out = std::move(text);
      return std::nullopt;
    }
  }
  // Reached for a kind outside the enumerators, since each case above returns.
  return json::ValueError{json::IssueKind::kRefused, "unknown argument kind"};
}

// Formats one form for error messages: kinds {kText, kInt} under the name LogLevelStart give
// "LogLevelStart(text, int)", and a form without arguments ends in "()".
std::string Signature(const Operation& operation) {
  std::string text = operation.name + "(";
  for (std::size_t i = 0; i < operation.args.size(); ++i) {
    if (i) text += ", ";
    text += ArgKindName(operation.args[i]);
  }
  return text + ")";
}

}  // namespace

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::kInt:
      return "int";
    case ArgKind::kFloat:
      return "float";
    case ArgKind::kBool:
      return "bool";
    case ArgKind::kText:
      return "text";
    case ArgKind::kReward:
      return "reward";
  }
  return "?";
}

// Built on the first call and kept until the program ends; the language guards this first
// initialisation against concurrent callers. The vector is const, so the Operation pointers handed
// out in a ResolvedCall stay valid.
const std::vector<Operation>& HubOperations() {
  static const std::vector<Operation> operations = BuildOperations();
  return operations;
}

// Narrows the table by name, then by argument count, then by whether each value can be read as its
// kind, and returns the first form that fits. For LogLevelStart with ["Mode", 3], the forms with
// one and three arguments are passed over, and the form (text, int) accepts both values. On
// failure it returns nullopt and fills problem with a location under path and a message; on
// success problem is left untouched.
std::optional<ResolvedCall> ResolveCall(const std::string& name, const nlohmann::json& args,
                                        const std::string& path, CallProblem& problem) {
  std::vector<const Operation*> candidates;
  for (const Operation& operation : HubOperations()) {
    if (operation.name == name) candidates.push_back(&operation);
  }
  if (candidates.empty()) {
    std::vector<std::string_view> names;
    for (const Operation& operation : HubOperations()) names.push_back(operation.name);
    // An empty result means there is no suggestion, and the message then ends after the unknown
    // name.
    const std::string nearest = json::NearestKey(name, names);
    problem = {path + ".call", "unknown operation \"" + name + "\"" +
                                   (nearest.empty() ? "" : " (did you mean \"" + nearest + "\"?)")};
    return std::nullopt;
  }
  // For an array this is the number of elements. A JSON null has size 0, so it matches the forms
  // without arguments.
  const std::size_t count = args.size();
  // Holds the first type error while the remaining forms are still tried, because a later form
  // with the same count may fit.
  std::optional<CallProblem> typeProblem;
  for (const Operation* operation : candidates) {
    if (operation->args.size() != count) continue;
    // The values are created up front, one per argument, so that ReadArg can fill them by index.
    ResolvedCall call{operation, std::vector<ArgValue>(count)};
    bool fits = true;
    // Stops at the first value that does not fit, so a form contributes at most one error. With
    // path "p", a bad second argument is located at "p.args[1]".
    for (std::size_t i = 0; i < count && fits; ++i) {
      if (auto error = ReadArg(operation->args[i], args[i], call.args[i])) {
        fits = false;
        if (!typeProblem) {
          typeProblem = CallProblem{path + ".args[" + std::to_string(i) + "]",
                                    Signature(*operation) + ": " + error->message};
        }
      }
    }
    if (fits) return call;
  }
  // A type error means that some form had the right count, so it tells the caller more than the
  // list of forms below.
  if (typeProblem) {
    problem = *typeProblem;
    return std::nullopt;
  }
  std::string known;
  // Reached when no candidate has this count. Four arguments for LogLevelStart give the list
  // "LogLevelStart(int), LogLevelStart(text, int), LogLevelStart(text, text, int)", in table
  // order.
  for (const Operation* operation : candidates) known += (known.empty() ? "" : ", ") + Signature(*operation);
  problem = {path + ".args", std::to_string(count) + " argument(s) fit no form of \"" + name +
                                 "\"; it is called as " + known};
  return std::nullopt;
}

}  // namespace lancer::sim
