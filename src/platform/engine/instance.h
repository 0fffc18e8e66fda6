#pragma once
// The class-wide Instance of a unique component class: the first live instance wins, and a destroyed
// one counts as none.

#include "platform/engine/ref.h"

namespace lancer::engine {

/// Holds a class's Instance. Typical use, at creation:
///   static inline engine::InstanceSlot<GameManager> Instance;
///   void Awake() override { Instance.Claim(*this); }
template <class T>
class InstanceSlot {
 public:
  /// The instance, or nullptr when none was claimed or it has been destroyed.
  T* Get() const { return instance_.Get(); }
  T* operator->() const { return instance_.operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  /// Becomes `candidate` when there is no live instance. Returns whether `candidate` is now the instance
  /// (true also when it already was).
  bool Claim(T& candidate) {
    if (!Get()) instance_ = Ref<T>(candidate);
    return Get() == &candidate;
  }

  /// Forgets the instance (for classes that hand the title over or give it up).
  void Clear() { instance_.Reset(); }

 private:
  Ref<T> instance_;
};

}  // namespace lancer::engine
