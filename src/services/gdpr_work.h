#pragma once
// Google's consent flow at start-up: asks for the consent information, loads the consent form, shows it
// when consent is required, and reports the user's answer to Firebase and Adjust.

#include <memory>
#include <optional>

#include "platform/engine/component.h"

namespace lancer::services {
class ConsentForm;
struct FormError;
}  // namespace lancer::services

namespace lancer::player_services {

/// Main thread only; the consent SDK's callbacks arrive on the main thread. Every consent SDK error ends
/// the flow silently.
class GDPRWork : public engine::Component {
 public:
  /// The last successfully loaded form.
  std::shared_ptr<services::ConsentForm> _consentForm;
  /// '1' once a shown form has been dismissed without error.
  char ispersonlizd = '\0';

  /// The consent information is known (or failed): loads the form when one is available.
  void OnConsentInfoUpdated(std::optional<services::FormError> error);
  /// Keeps the form and shows it when consent is required.
  void OnLoadConsentForm(std::shared_ptr<services::ConsentForm> form,
                         std::optional<services::FormError> error);
  /// The form was dismissed: reports the user's answer, then loads a fresh form.
  void OnShowForm(std::optional<services::FormError> error);
  void LoadConsentForm();

 protected:
  void Start() override;
};

}  // namespace lancer::player_services
