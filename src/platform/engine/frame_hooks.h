#pragma once
// Which per-frame hooks a component type has of its own, so that a frame skips calls to the base class's
// empty ones (they can neither do nor throw anything).

#include <cstdint>
#include <typeinfo>

namespace lancer::engine::detail {

enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

/// Notes the hooks of a component type. Main thread only.
void NoteFrameHooks(const std::type_info& type, std::uint8_t hooks);
/// The noted hooks of a component type; every hook for a type never noted.
std::uint8_t FrameHooksOf(const std::type_info& type);

}  // namespace lancer::engine::detail
