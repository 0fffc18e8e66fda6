/*
 * Turns the hub profile's scripted network conditions into the verdicts of a running check. The
 * script is parsed once into a timeline and then sampled by real time, until SetConditions
 * replaces it with a fixed pair. StartContinuousCheck sets a deadline; FrameUpdate waits for it
 * and from then on copies the current conditions into the status on each frame. Changes of status
 * pass through SetStatus, which stores, records and announces them.
 */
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
  // A restart moves the deadline as well: with a latency of 2 seconds, starts at 10 and 11 give
  // the first verdict at 13, not 12.
  verdictAt_ = world_.GetTime().RealTime() + hub.Profile().connectivity.checkLatencySeconds;
  hub.Record("connectivity", "start-check");
  SetStatus(NetStatus::kPendingVerification);
}

const ConnectivityChecker::Conditions& ConnectivityChecker::ConditionsNow() const {
  if (timeline_.empty()) {
    const ConnectivityProfile& profile = world_.GetSystem<ServiceHub>().Profile().connectivity;
    // Entry 0 applies until the first change is due. It also keeps the list from being empty after
    // this, so emptiness can mean "not read yet".
    timeline_.push_back({0, ParseNetStatus(profile.status), ParseReachability(profile.reachability)});
    for (const ConnectivityChange& change : profile.changes)
      timeline_.push_back(
          {change.atSeconds, ParseNetStatus(change.status), ParseReachability(change.reachability)});
  }
  // The timeline is read in order, so the last change due wins.
  const double now = world_.GetTime().RealTime();
  const Conditions* current = &timeline_.front();
  // With entries at 0, 5 and 10 seconds, a time of 7 selects the entry at 5.
  for (std::size_t i = 1; i < timeline_.size(); ++i) {
    if (timeline_[i].atSeconds <= now) current = &timeline_[i];
  }
  return *current;
}

NetReachability ConnectivityChecker::Reachability() const {
  return overridden_ ? deviceReachability_ : ConditionsNow().reachability;
}

void ConnectivityChecker::SetConditions(NetStatus status, NetReachability reachability) {
  // Reachability() switches at once, but Status() keeps its value until a FrameUpdate of a running
  // check past its deadline.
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
  SetStatus(overridden_ ? deviceStatus_ : ConditionsNow().status);
}

void ConnectivityChecker::SetStatus(NetStatus status) {
  // Follow comes here every frame; without this test each frame would add a record and raise an
  // event.
  if (status == status_) return;
  status_ = status;
  world_.GetSystem<ServiceHub>().Record("connectivity", "status", {{"status", Name(status)}});
  StatusChanged.Raise(status);
}

}  // namespace lancer::services
