#include "platform/services/connectivity_checker.h"

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

const char* Name(NetStatus status) {
  switch (status) {
    case NetStatus::kPendingVerification:
      return "pending";
    case NetStatus::kConnected:
      return "connected";
    case NetStatus::kNoDnsConnection:
      return "no-dns";
    case NetStatus::kWalledGarden:
      return "walled-garden";
  }
  return "pending";
}

}  // namespace

NetStatus ParseNetStatus(const std::string& text) {
  if (text == "connected") return NetStatus::kConnected;
  if (text == "no-dns") return NetStatus::kNoDnsConnection;
  if (text == "walled-garden") return NetStatus::kWalledGarden;
  return NetStatus::kPendingVerification;
}

NetReachability ParseReachability(const std::string& text) {
  if (text == "wifi") return NetReachability::kViaLocalAreaNetwork;
  if (text == "carrier") return NetReachability::kViaCarrierDataNetwork;
  return NetReachability::kNotReachable;
}

void ConnectivityChecker::StartContinuousCheck() {
  ServiceHub& hub = world_.GetSystem<ServiceHub>();
  checking_ = true;
  verdictAt_ = world_.GetTime().RealTime() + hub.Profile().connectivity.checkLatencySeconds;
  hub.Record("connectivity", "start-check");
  SetStatus(NetStatus::kPendingVerification);
}

NetReachability ConnectivityChecker::Reachability() const {
  if (overridden_) return deviceReachability_;
  const ConnectivityProfile& profile = world_.GetSystem<ServiceHub>().Profile().connectivity;
  std::string reachability = profile.reachability;
  for (const ConnectivityChange& change : profile.changes) {
    if (change.atSeconds <= world_.GetTime().RealTime()) reachability = change.reachability;
  }
  return ParseReachability(reachability);
}

void ConnectivityChecker::SetConditions(NetStatus status, NetReachability reachability) {
  overridden_ = true;
  deviceStatus_ = status;
  deviceReachability_ = reachability;
  world_.GetSystem<ServiceHub>().Record("connectivity", "conditions", {{"status", Name(status)}});
}

void ConnectivityChecker::FrameUpdate() {
  if (!checking_ || world_.GetTime().RealTime() < verdictAt_) return;
  Follow();
}

void ConnectivityChecker::Follow() {
  NetStatus status = deviceStatus_;
  if (!overridden_) {
    // The timeline is read in order, so the last change due wins.
    const ConnectivityProfile& profile = world_.GetSystem<ServiceHub>().Profile().connectivity;
    std::string text = profile.status;
    for (const ConnectivityChange& change : profile.changes) {
      if (change.atSeconds <= world_.GetTime().RealTime()) text = change.status;
    }
    status = ParseNetStatus(text);
  }
  SetStatus(status);
}

void ConnectivityChecker::SetStatus(NetStatus status) {
  if (status == status_) return;
  status_ = status;
  world_.GetSystem<ServiceHub>().Record("connectivity", "status", {{"status", Name(status)}});
  StatusChanged.Raise(status);
}

}  // namespace lancer::services
