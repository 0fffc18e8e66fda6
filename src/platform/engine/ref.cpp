/*
 * Hands out and retires handle slots: a released index is reused under a new generation, so old
 * handles to it stop resolving.
 */
#include "platform/engine/ref.h"

namespace lancer::engine::detail {

constinit HandleRegistry HandleRegistry::instance_;

Handle HandleRegistry::Register(Object* target) {
  std::uint32_t index;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  slots_[index].target = target;
  // A first object gets {0, 1}; once it is released, the next gets {0, 2} and {0, 1} resolves to
  // null.
  return {index, slots_[index].generation};
}

void HandleRegistry::Release(Handle handle) {
  assert(Resolve(handle) != nullptr && "releasing a handle twice");
  Slot& slot = slots_[handle.index];
  slot.target = nullptr;
  // Generation 0 stays reserved for "never set", so skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace lancer::engine::detail
