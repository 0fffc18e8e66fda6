// FirebaseHandler's Analytics events and consent.

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/services/firebase.h"
#include "platform/services/service_hub.h"
#include "remote_config/firebase_handler.h"

namespace lancer::remote_config {
namespace {

services::FirebaseApp& Firebase(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().Firebase();
}

// The titled overloads never got an event name: they only assemble the list, which is then dropped.
void AssembleTitled(bool initialized, std::string_view title,
                    std::variant<std::int64_t, double, std::string> value) {
  // The caller passes the flag in, as this free function has no handler to ask.
  if (!initialized) return;
  const std::vector<services::AnalyticsParameter> parameters = {
      {std::string(services::firebase_analytics::kParameterLevel), std::string(title)},
      {std::string(services::firebase_analytics::kParameterCharacter), std::move(value)}};
  static_cast<void>(parameters);
}

}  // namespace

void FirebaseHandler::Log_MyFireBase_Event(std::string_view EventName) {
  // Before Firebase is initialised the event is dropped, not queued for later.
  if (!firebaseInitialized()) return;
  Firebase(GetWorld()).LogEvent(EventName);
}

void FirebaseHandler::LogFirebaseEvent() {
  Firebase(GetWorld()).LogEvent(services::firebase_analytics::kEventLogin);
}

void FirebaseHandler::LogFirebaseEvent(float /*num*/) {
  if (!firebaseInitialized()) return;
  const services::AnalyticsParameter percent{"percent", 0.4};
  // The braces form a range of one element over the local parameter, so no vector is needed for a
  // single value.
  Firebase(GetWorld()).LogEvent("progress", {&percent, 1});
}

void FirebaseHandler::LogFirebaseEvent(std::string_view title) {
  if (!firebaseInitialized()) return;
  const std::vector<services::AnalyticsParameter> parameters = {
      {std::string(services::firebase_analytics::kParameterLevel), std::string(title)}};
  static_cast<void>(parameters);
}

void FirebaseHandler::LogFirebaseEvent(std::string_view title, int value) {
  // Widened explicitly so that the variant holds its integer alternative.
  AssembleTitled(firebaseInitialized(), title, std::int64_t{value});
}

void FirebaseHandler::LogFirebaseEvent(std::string_view title, float value) {
  // The variant has no float alternative, so the value travels as a double.
  AssembleTitled(firebaseInitialized(), title, static_cast<double>(value));
}

void FirebaseHandler::LogFirebaseEvent(std::string_view title, std::string_view strValue) {
  // The text is copied into a std::string, a conversion from string_view that has to be written
  // out because it is explicit.
  AssembleTitled(firebaseInitialized(), title, std::string(strValue));
}

void FirebaseHandler::SendFirebaseConsentDetail(char ad_Personalization) {
  using services::firebase_analytics::ConsentStatus;
  using services::firebase_analytics::ConsentType;
  // Returning here leaves both the stored status and the consent map as they were, so an answer
  // given before initialisation has to be passed again later.
  if (!firebaseInitialized()) return;
  // Only the character '1' grants; '0', a null character or anything else denies.
  _consentStatus = ad_Personalization == '1' ? ConsentStatus::kGranted : ConsentStatus::kDenied;
  // The one answer decides all four consent types, so refusing personalised ads denies analytics
  // storage as well.
  for (ConsentType type : {ConsentType::kAnalyticsStorage, ConsentType::kAdStorage, ConsentType::kAdUserData,
                           ConsentType::kAdPersonalization})
    consentdata[type] = _consentStatus;
  // Sent after the loop, so the service receives the four types together in one call.
  Firebase(GetWorld()).SetConsent(consentdata);
}

}  // namespace lancer::remote_config
