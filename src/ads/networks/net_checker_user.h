#pragma once
// Watches connectivity and shows the no-internet panel while the device is offline.

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
#include "platform/services/connectivity_checker.h"

namespace lancer::engine {
class GameObject;
}

namespace lancer::ads {

/// Main thread only. The newest checker replaces an older one.
class NetCheckerUser : public engine::Component {
 public:
  static inline engine::InstanceSlot<NetCheckerUser> Instance;

  /// The no-internet panel; set in the scene.
  engine::Ref<engine::GameObject> NoInternet;
  /// Last verdict, written only while the hub's CheckInternet is set.
  bool InternetAccess = false;

  /// Starts the checker's continuous check, interrupting one already running.
  void CheckNow();
  /// Shows or hides the panel for the checker's current state (only while the hub's CheckInternet is set).
  void CheckAutoNetStatus();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStatusChanged(services::NetStatus status);
  void SetPanel(bool shown);

  int subscription_ = 0;
};

}  // namespace lancer::ads
