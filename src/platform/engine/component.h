#pragma once
// Base class of every behaviour. A component belongs to one GameObject, which owns it; the world calls
// its hooks in the frame order written down in World::StepFrame.

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace lancer::engine {

class GameObject;
class Transform;
class World;

/// Lifecycle (all hooks run on the main thread):
/// - Awake(): once, when created on an active object, else on the object's first activation.
/// - OnEnable() / OnDisable(): each time the component becomes live (enabled on an object active in the
///   hierarchy) or stops being live; OnDisable also runs before OnDestroy.
/// - Start(): once, in the first frame it is live, before its first FixedUpdate/Update.
/// - FixedUpdate(): each fixed step; Update(): each frame; LateUpdate(): after every Update of the frame.
/// - OnDestroy(): when the world destroys it at the end of the frame, if it was ever awake.
/// - OnApplicationPause(paused) / OnApplicationFocus(focused): to every live component.
/// A hook (or delayed call, or contact callback) that throws is logged and the frame goes on. A throwing
/// Awake, OnEnable or Start leaves the component disabled (with OnDisable if it was live); any other hook
/// is logged each time it throws and the component keeps running.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  /// A disabled component gets no Update, FixedUpdate or LateUpdate; its routines and delayed calls go on.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy, with OnEnable delivered.
  bool IsActiveAndEnabled() const { return live_; }

  /// First component of type T on this component's object, or nullptr.
  template <class T>
  T* GetComponent() const;
  /// Every T on this component's object, in the order they were added.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// As GameObject::GetComponentInChildren on this component's object.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// As GameObject::GetComponentsInChildren on this component's object.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// As GameObject::GetComponentInParent on this component's object.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Delayed calls by method name, in game time. The method must have been bound with BindMethod.
  /// Calls `method` after `seconds` of game time; pending calls vanish with this component.
  void Invoke(std::string_view method, float seconds);
  /// Cancels every pending call of `method`.
  void CancelInvoke(std::string_view method);
  /// Cancels every pending call of this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Timed routines.
  /// Runs `routine` at once up to its first wait and keeps it under `name`. Refused with a warning when
  /// the object is inactive (the routine is dropped).
  void StartRoutine(std::string name, Routine routine);
  /// Stops every routine started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  /// Makes `method` callable by `name` through Invoke. Bind in the constructor or Awake, never from inside
  /// a bound method.
  template <class C>
  void BindMethod(std::string name, void (C::*method)()) {
    assert(!callingMethod_ && "BindMethod called from inside a bound method");
    C* self = static_cast<C*>(this);
    methods_.emplace_back(std::move(name), [self, method] { (self->*method)(); });
  }

 private:
  friend class World;
  friend class GameObject;
  friend class DelayedCalls;

  /// Runs the bound method `name`; false when none is bound under it.
  bool CallMethod(std::string_view name);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable delivered and not yet undone by OnDisable
  bool started_ = false;
  bool destroyRequested_ = false;
  int dispatchIndex_ = -1;  // slot in the world's per-frame list, -1 when not in it
  bool callingMethod_ = false;
  std::vector<std::uint32_t> pendingCalls_;  // slots of this component's delayed calls
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace lancer::engine
