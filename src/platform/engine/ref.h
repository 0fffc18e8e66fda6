#pragma once
// Generation-checked handles to engine objects (scene objects and components).
//
// Code never keeps a raw pointer to something the world owns: it keeps a Ref<T>, which reads as none
// once its target has been destroyed, even if the memory was reused for a new object.

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace lancer::engine {

class Object;

/// Slot index plus generation; generation 0 never names a live object.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(Handle, Handle) = default;
};

namespace detail {

/// Maps handles to live objects. Process-wide, so handles stay checkable after their world is gone.
/// Main thread only, like everything it points to.
class HandleRegistry {
 public:
  static HandleRegistry& Instance() { return instance_; }

  Handle Register(Object* target);
  void Release(Handle handle);
  Object* Resolve(Handle handle) const {
    if (handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
  }

 private:
  struct Slot {
    Object* target = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  // Constant-initialised, so it exists before and outlives every object with a handle.
  static constinit HandleRegistry instance_;
};

}  // namespace detail

/// Base of everything a Ref can name. Registers itself for its lifetime; not copyable or movable,
/// because handles name this exact object.
class Object {
 public:
  Object() : handle_(detail::HandleRegistry::Instance().Register(this)) {}
  virtual ~Object() { detail::HandleRegistry::Instance().Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

/// A weak, generation-checked handle to a T (a GameObject or a component type). Cheap to copy.
/// Reads as none once the target is destroyed. Main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : handle_(target ? target->GetHandle() : Handle{}) {}  // NOLINT: implicit like a pointer
  Ref(T& target) : handle_(target.GetHandle()) {}                       // NOLINT: implicit like a pointer

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : handle_(other.GetHandle()) {}  // NOLINT: upcast like a pointer

  /// The target, or nullptr when none or destroyed.
  T* Get() const { return static_cast<T*>(detail::HandleRegistry::Instance().Resolve(handle_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target && "Ref dereferenced after its target was destroyed");
    return target;
  }
  T& operator*() const { return *operator->(); }

  void Reset() { handle_ = {}; }
  Handle GetHandle() const { return handle_; }

  /// Equal when both name the same object or both were never set; a dead Ref equals only Refs with
  /// its old handle.
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

 private:
  Handle handle_;
};

/// A Ref<T> to `from`'s target when it is a T, else none.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
  return Ref<T>(dynamic_cast<T*>(from.Get()));
}

}  // namespace lancer::engine
