/*
 * Keeps InternetAccess current along two paths: the status event only records the verdict, while
 * the per-frame poll also switches the panel. Both need a hub with CheckInternet set, and Update
 * polls only if the hub's Check_Device_Internet is on too. Awake subscribes before it starts the
 * check, and OnDestroy ends the subscription.
 */
#include "ads/networks/net_checker_user.h"

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"

namespace lancer::ads {
namespace {

services::ConnectivityChecker& Checker(engine::World& world) {
  return world.GetSystem<services::ConnectivityChecker>();
}

}  // namespace

void NetCheckerUser::Awake() {
  // The older checker is destroyed and the slot emptied before this one claims it.
  if (NetCheckerUser* older = Instance.Get(); older && older != this) {
    GetWorld().Destroy(*older);
    Instance.Clear();
  }
  Instance.Claim(*this);
  // The handler captures a Ref instead of `this`, so an event arriving after the checker is gone
  // does nothing.
  const engine::Ref<NetCheckerUser> self(*this);
  subscription_ = Checker(GetWorld()).StatusChanged.Subscribe([self](services::NetStatus status) {
    if (NetCheckerUser* checker = self.Get()) checker->OnStatusChanged(status);
  });
  CheckNow();
}

void NetCheckerUser::OnDestroy() {
  Checker(GetWorld()).StatusChanged.Unsubscribe(subscription_);
}

void NetCheckerUser::CheckNow() {
  Checker(GetWorld()).StartContinuousCheck();
}

void NetCheckerUser::Update() {
  const RemoteValues* hub = RemoteValues::Instance.Get();
  if (hub && hub->LoadRemoteValues.Other_Varibles.Check_Device_Internet) CheckAutoNetStatus();
}

void NetCheckerUser::CheckAutoNetStatus() {
  const RemoteValues* hub = RemoteValues::Instance.Get();
  if (!hub || !hub->CheckInternet) return;
  const services::ConnectivityChecker& checker = Checker(GetWorld());
  if (checker.Status() == services::NetStatus::kConnected) {
    // A connected status is not enough: if reachability is kNotReachable, the panel still shows.
    InternetAccess = checker.Reachability() != services::NetReachability::kNotReachable;
    SetPanel(!InternetAccess);
    return;
  }
  InternetAccess = false;
  SetPanel(true);
  hub->DebugLog("No internet");
}

void NetCheckerUser::OnStatusChanged(services::NetStatus status) {
  const RemoteValues* hub = RemoteValues::Instance.Get();
  if (hub && hub->CheckInternet) InternetAccess = status == services::NetStatus::kConnected;
}

void NetCheckerUser::SetPanel(bool shown) {
  if (engine::GameObject* panel = NoInternet.Get()) panel->SetActive(shown);
}

}  // namespace lancer::ads
