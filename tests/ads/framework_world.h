#pragma once
// A headless run of the framework: a world with configured services and the start-up scene's
// persistent monetization objects.

#include <functional>
#include <string>

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/service_hub.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"
#include "remote_config/firebase_handler.h"
#include "remote_config/remote_config.h"
#include "support/temp_dir.h"

namespace lancer::testing {

/// Builds the framework's objects into a world as the start-up scene does. `configure` may change the
/// hub's configured values before the objects wake.
class FrameworkWorld {
 public:
  /// `profileJson` is read over the shipped profile; `dataDir` keeps Firebase's values and the player's
  /// store between runs (a scratch folder when empty).
  explicit FrameworkWorld(const std::string& profileJson, const std::filesystem::path& dataDir = {},
                          std::function<void(ads::RemoteValues&)> configure = {});

  engine::World& World() { return world_; }
  services::ServiceHub& Services() { return world_.GetSystem<services::ServiceHub>(); }
  ads::RemoteValues& Hub() { return *ads::RemoteValues::Instance.Get(); }
  ads::GoogleAdMobController& Admob() { return *ads::GoogleAdMobController::Instance.Get(); }
  ads::MaxMediationController& Max() { return *ads::MaxMediationController::Instance.Get(); }
  ads::DeviceRamCheck& Memory() { return *ads::DeviceRamCheck::Instance.Get(); }
  log::ScopedCapture& Log() { return log_; }
  store::PrefsStore& Prefs() { return *prefs_; }

  /// Steps frames of 1/60 s until `seconds` more real time has passed.
  void Run(double seconds);
  /// Every record of `service`, one per line, for failure messages.
  std::string Describe(const std::string& service);
  /// Real time of the first record of `service`/`kind`, or -1.
  double TimeOf(const std::string& service, const std::string& kind);

 private:
  log::ScopedCapture log_;
  TempDir scratch_;
  std::unique_ptr<store::PrefsStore> prefs_;
  engine::World world_;
};

}  // namespace lancer::testing
