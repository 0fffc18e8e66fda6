/*
 * Turns the SDKs' consent data into yes or no answers. GatherConsent stores the region and the
 * personalisation flag from MAX's data, and the getters read those flags back from the store.
 * ConsentGranted bypasses the store and asks AdMob's consent information directly, so the two
 * answers can differ.
 */
#include "services/consent_manager.h"

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"

namespace lancer::player_services {
namespace {

constexpr const char* kEurAreaKey = "Consent_isEurArea";
constexpr const char* kPersonalizedKey = "Consent_isPersonalized";
// Needs one '1' per entry of kPurposes; if the lengths differ, no answer string can ever match.
constexpr const char* kAllConsented = "1111111";

services::MaxSdk& Max(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().Max();
}

void HubLog(const std::string& message) {
  // Without a registered hub the message is dropped.
  if (const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->DebugLog(message);
}

const char* Text(bool value) {
  return value ? "True" : "False";
}

std::string MaxPurposeAnswers(engine::World& world) {
  const services::MaxSdk& max = Max(world);
  return ConsentManager::PurposeAnswers([&max](int purpose) { return max.GetPurposeConsentStatus(purpose); });
}

}  // namespace

void ConsentManager::GatherConsent(engine::World& world) {
  // Stored first, because the branch below reads the flag back.
  isEurArea(world, Max(world).GetSdkConfiguration().consentFlowUserGeography ==
                       services::ConsentFlowUserGeography::kGdpr);
  if (isEurArea(world)) {
    CheckPurpose(world);
  } else {
    // Written here too, so a true from an earlier run does not remain.
    isPersonalized(world, false);
  }
  HubLog(std::string("isPersonalized = ") + Text(isPersonalized(world)) +
         ", isEurArea = " + Text(isEurArea(world)));
}

void ConsentManager::CheckPurpose(engine::World& world) {
  const std::string answers = MaxPurposeAnswers(world);
  HubLog("Consent AquiredPurpose : " + answers);
  isPersonalized(world, answers == kAllConsented);
}

bool ConsentManager::isEurArea(engine::World& world) {
  // A key never written reads as 0, so the answer before the first gathering is false.
  return world.Prefs().GetInt(kEurAreaKey, 0) == 1;
}

void ConsentManager::isEurArea(engine::World& world, bool value) {
  world.Prefs().SetInt(kEurAreaKey, value ? 1 : 0);
}

bool ConsentManager::isPersonalized(engine::World& world) {
  return world.Prefs().GetInt(kPersonalizedKey, 0) == 1;
}

void ConsentManager::isPersonalized(engine::World& world, bool value) {
  world.Prefs().SetInt(kPersonalizedKey, value ? 1 : 0);
}

std::string ConsentManager::PurposeAnswers(const std::function<std::optional<bool>(int)>& consentOf) {
  std::string answers;
  for (int purpose : kPurposes) {
    const std::optional<bool> consented = consentOf(purpose);
    // No answer counts as refusal: if only purpose 7, fifth in the list, is absent, the result is
    // "1111011".
    answers += consented.value_or(false) ? '1' : '0';
  }
  return answers;
}

bool ConsentManager::ConsentGranted(engine::World& world) {
  const services::ConsentInformation& consent = world.GetSystem<services::ServiceHub>().AdMob().Consent();
  // The purposes are asked only once the status is obtained.
  return consent.GetConsentStatus() == services::ConsentStatus::kObtained &&
         PurposeAnswers([&consent](int purpose) { return consent.PurposeConsent(purpose); }) == kAllConsented;
}

}  // namespace lancer::player_services
