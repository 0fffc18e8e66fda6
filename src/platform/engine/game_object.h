#pragma once
// A scene object: name, tag, layer, active flag, one Transform and a list of components it owns.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/frame_hooks.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace lancer::engine {

class World;

inline constexpr int kLayerCount = 32;

/// Owned by its World; create with World::CreateObject or World::Instantiate, remove with World::Destroy.
/// Refer to it with Ref<GameObject>. Main thread only.
class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& GetWorld() const { return *world_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// "Untagged" unless set.
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  /// Layer index in [0, 32); out-of-range values are refused with an error.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's flag set.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs Awake/OnEnable of the components that become live, in this object and its children;
  /// deactivating runs OnDisable and stops their routines.
  void SetActive(bool active);

  /// True once World::Destroy was called on it or an ancestor; it goes away at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  /// Creates a component of type T on this object. Awake and OnEnable run at once if the object is
  /// active (after the whole tree when inside Instantiate or a scene build).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    static const bool noted = (detail::NoteFrameHooks(typeid(T), FrameHooksFor<T>()), true);
    (void)noted;
    Attach(std::move(component));
    return added;
  }

  /// `component` as a T (or a type derived from it), or nullptr.
  template <class T>
  static T* As(Component* component) {
    // Nothing derives from a final class, so the exact type answers, without the cost of a
    // dynamic_cast; the physics step asks every body's object for its body each step.
    if constexpr (std::is_final_v<T>) {
      return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  }

  /// First component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = As<T>(component.get())) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> matches;
    for (const auto& component : components_) {
      if (auto* match = As<T>(component.get())) matches.push_back(match);
    }
    return matches;
  }

  /// First T on this object or its descendants, in hierarchy order (depth first, parents before
  /// children, children in sibling order); objects inactive in the hierarchy only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& object) {
      found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  /// Every T on this object and its descendants, in hierarchy order (as GetComponentInChildren), each
  /// object's own in the order they were added.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitTree(includeInactive, [&](const GameObject& object) {
      for (const auto& component : object.components_) {
        if (auto* match = As<T>(component.get())) found.push_back(match);
      }
      return true;
    });
    return found;
  }

  /// First T on this object or its nearest ancestor that has one; objects inactive in the hierarchy only
  /// if asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      const GameObject& object = t->GetGameObject();
      if (!includeInactive && !object.activeInHierarchy_) continue;
      if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Changes whenever a component is added or removed, so callers can cache what they found on it.
  std::uint64_t ComponentsVersion() const { return componentsVersion_; }

 private:
  // A hook T names as Component's own is the base's empty one. Checked here, where Component's hooks are
  // accessible; a hook T declares, or hides from here, counts as its own.
  template <class T>
  static constexpr std::uint8_t FrameHooksFor() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; })
      hooks |= detail::kFixedUpdateHook;
    if constexpr (!requires { { &T::Update } -> std::same_as<void (Component::*)()>; })
      hooks |= detail::kUpdateHook;
    if constexpr (!requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; })
      hooks |= detail::kLateUpdateHook;
    return hooks;
  }

  friend class World;

  void Attach(std::unique_ptr<Component> component);

  /// Calls `visit(object)` over this object and its descendants in hierarchy order until it returns
  /// false; an inactive object (and so its subtree) is skipped unless `includeInactive`.
  template <class Visit>
  bool VisitTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const Transform* child : transform_.Children()) {
      if (!child->GetGameObject().VisitTree(includeInactive, visit)) return false;
    }
    return true;
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool survivesSceneLoads_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace lancer::engine
