#pragma once
// Simulation of the connectivity checker: a continuous check whose verdicts follow the service profile's
// timeline, announced by a status-changed event.

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/world_system.h"

namespace lancer::engine {
class World;
}

namespace lancer::services {

enum class NetStatus { kPendingVerification, kConnected, kNoDnsConnection, kWalledGarden };
enum class NetReachability { kNotReachable, kViaCarrierDataNetwork, kViaLocalAreaNetwork };

/// A per-world system (world.GetSystem<ConnectivityChecker>()), reading the ServiceHub's profile.
/// Verdicts change in its frame pass. Main thread only.
class ConnectivityChecker final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kConnectivity;

  explicit ConnectivityChecker(engine::World& world) : world_(world) {}

  /// Starts (or restarts, interrupting a running one) the continuous check: pending until its first
  /// verdict, then following the device's connectivity without stopping.
  void StartContinuousCheck();
  NetStatus Status() const { return status_; }
  /// What the device itself reports, whether or not a check runs.
  NetReachability Reachability() const;

  /// Raised with the new status whenever it changes.
  engine::Event<NetStatus> StatusChanged;

  /// Overrides the profile's timeline from now on (the scenario runner's "change connectivity").
  void SetConditions(NetStatus status, NetReachability reachability);

  void FrameUpdate() override;

 private:
  // The profile's timeline read once into enumerations: the checker and its user ask every frame.
  struct Conditions {
    double atSeconds = 0;
    NetStatus status = NetStatus::kConnected;
    NetReachability reachability = NetReachability::kViaLocalAreaNetwork;
  };
  const Conditions& ConditionsNow() const;
  void Follow();
  void SetStatus(NetStatus status);

  engine::World& world_;
  bool checking_ = false;
  double verdictAt_ = 0;  // real time of the running check's first verdict
  bool overridden_ = false;
  NetStatus deviceStatus_ = NetStatus::kConnected;
  NetReachability deviceReachability_ = NetReachability::kViaLocalAreaNetwork;
  NetStatus status_ = NetStatus::kPendingVerification;
  mutable std::vector<Conditions> timeline_;  // first entry: the profile's start; filled on first use
};

/// "connected", "pending", "no-dns", "walled-garden".
NetStatus ParseNetStatus(const std::string& text);
/// "wifi", "carrier", "none".
NetReachability ParseReachability(const std::string& text);

}  // namespace lancer::services
