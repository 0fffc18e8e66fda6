/*
 * Runs the consent flow as a chain of SDK callbacks: the start-up request leads to loading a form,
 * the loaded form is shown when consent is required, and its dismissal leads to the reports and
 * another load. An error at any step ends the chain, and nothing here retries. The callbacks reach
 * the component through a Ref that they look up again when they run.
 */
#include "services/gdpr_work.h"

#include "ads/networks/ad_network_settings.h"
#include "ads/networks/max_mediation_controller.h"
#include "analytics/adjust_handler.h"
#include "platform/engine/world.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/service_hub.h"
#include "remote_config/firebase_handler.h"
#include "services/consent_manager.h"

namespace lancer::player_services {
namespace {

services::ConsentInformation& Consent(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().AdMob().Consent();
}

}  // namespace

void GDPRWork::Start() {
  services::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.consentDebugSettings.debugGeography = services::DebugGeography::kDisabled;
  request.consentDebugSettings.testDeviceHashedIds = {
      ads::BuildAdNetworkSettings().consent.testDeviceHashedId};
  // The update may finish after this component is gone, so the callback holds a Ref and does
  // nothing when Get returns null.
  const engine::Ref<GDPRWork> self(*this);
  Consent(GetWorld()).Update(request, [self](std::optional<services::FormError> error) {
    if (GDPRWork* work = self.Get()) work->OnConsentInfoUpdated(std::move(error));
  });
}

void GDPRWork::OnConsentInfoUpdated(std::optional<services::FormError> error) {
  if (error || !Consent(GetWorld()).IsConsentFormAvailable()) return;
  LoadConsentForm();
}

void GDPRWork::LoadConsentForm() {
  const engine::Ref<GDPRWork> self(*this);
  Consent(GetWorld())
      .LoadForm(
          [self](std::shared_ptr<services::ConsentForm> form, std::optional<services::FormError> error) {
            if (GDPRWork* work = self.Get()) work->OnLoadConsentForm(std::move(form), std::move(error));
          });
}

void GDPRWork::OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form,
                                 std::optional<services::FormError> error) {
  if (error || !form) return;
  // Kept before the status check, so the form is held even when it is not shown.
  _consentForm = std::move(form);
  // This check also ends the cycle: OnShowForm loads again, and the new form stays unshown unless
  // the status is still kRequired.
  if (Consent(GetWorld()).GetConsentStatus() != services::ConsentStatus::kRequired) return;
  const engine::Ref<GDPRWork> self(*this);
  _consentForm->Show([self](std::optional<services::FormError> showError) {
    if (GDPRWork* work = self.Get()) work->OnShowForm(std::move(showError));
  });
}

void GDPRWork::OnShowForm(std::optional<services::FormError> error) {
  if (error) return;
  // Set for either answer, so it can be '1' while the answer reported below is '0'.
  ispersonlizd = '1';
  // What the user chose in the form, not merely that the form was answered.
  const char answer = ConsentManager::ConsentGranted(GetWorld()) ? '1' : '0';
  if (remote_config::FirebaseHandler* firebase = remote_config::FirebaseHandler::Instance.Get())
    firebase->SendFirebaseConsentDetail(answer);
  if (analytics::AdjustHandler* adjust = analytics::AdjustHandler::Instance.Get())
    adjust->AdjustUpdateOption("1", answer, answer);
  // MAX took its consent flag when it initialised; an answer given since must replace it.
  if (ads::MaxMediationController* max = ads::MaxMediationController::Instance.Get()) {
    // While consentPassed is false, nothing is passed on from here.
    if (max->consentPassed) max->PassUserConsent();
  }
  LoadConsentForm();
}

}  // namespace lancer::player_services
