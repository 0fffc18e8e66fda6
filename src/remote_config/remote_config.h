#pragma once
// The client of the cloud remote-configuration service: initialises it, signs in anonymously, fetches,
// and announces every delivered configuration.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/services/configuration_service.h"

namespace lancer::remote_config {

/// Main thread only.
class RemoteConfig : public engine::Component {
 public:
  /// Attributes passed with every fetch; they carry no fields.
  struct userAttributes {};
  struct appAttributes {};

  /// The configuration last delivered by the service.
  services::RuntimeConfig CashedConfig;
  /// Raised with the configuration on every delivery.
  engine::Event<const services::RuntimeConfig&> OnRemoteConfigUpdated;

  /// Asks the service for its configuration; the delivery is announced by the service's notification.
  void FetchConfigsAsync();
  /// The service's fetch-completed notification: the response itself is ignored.
  void ApplyRemoteConfig(const services::ConfigResponse& response);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();

  int fetchSubscription_ = 0;
};

}  // namespace lancer::remote_config
