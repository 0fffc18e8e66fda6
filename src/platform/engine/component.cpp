/*
 * Passes a component's requests on to its owner and world. The world holds the delayed calls and
 * routines, while the component keeps the table of bound methods that CallMethod searches when a
 * delayed call falls due. Nearly everything here goes through owner_, which is null until the
 * component is attached, so a constructor must not use it.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::engine {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
World& Component::GetWorld() const {
  return owner_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GetWorld().SyncLifecycle(*this);
}

bool Component::CallMethod(std::string_view name) {
  // The first binding of a name wins; a later one under the same name is not reached.
  auto found =
      std::find_if(methods_.begin(), methods_.end(), [&](const auto& entry) { return entry.first == name; });
  if (found == methods_.end()) return false;
  // Reset even when the method throws, or the component could never bind again.
  struct Calling {
    bool& flag;
    explicit Calling(bool& f) : flag(f) { flag = true; }
    ~Calling() { flag = false; }
  } calling(callingMethod_);
  // A BindMethod during this call could grow methods_ and move the very function being run, hence
  // the flag.
  found->second();
  return true;
}

void Component::Invoke(std::string_view method, float seconds) {
  World& world = GetWorld();
  // A negative delay counts as 0: at game time 5, a delay of -2 is due at 5, and still waits for
  // RunDue.
  world.GetDelayedCalls().Schedule(*this, method, world.GetTime().GameTime() + std::max(0.0f, seconds));
}

void Component::CancelInvoke(std::string_view method) {
  GetWorld().GetDelayedCalls().Cancel(*this, method);
}
void Component::CancelInvoke() {
  GetWorld().GetDelayedCalls().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view method) const {
  return GetWorld().GetDelayedCalls().IsPending(*this, method);
}
bool Component::IsInvoking() const {
  return GetWorld().GetDelayedCalls().HasAny(*this);
}

void Component::StartRoutine(std::string name, Routine routine) {
  if (!owner_->ActiveInHierarchy()) {
    log::Warning("Routine '" + name + "' couldn't be started because the game object '" + owner_->Name() +
                 "' is inactive!");
    return;
  }
  GetWorld().Routines().Start(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
  GetWorld().Routines().Stop(*this, name);
}
void Component::StopAllRoutines() {
  GetWorld().Routines().StopAll(*this);
}
bool Component::IsRoutineRunning(std::string_view name) const {
  return GetWorld().Routines().IsRunning(*this, name);
}

}  // namespace lancer::engine
