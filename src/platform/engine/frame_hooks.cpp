#include "platform/engine/frame_hooks.h"

#include <typeindex>
#include <unordered_map>

namespace lancer::engine::detail {
namespace {

// Process-wide, like the handle registry: types do not change from world to world.
std::unordered_map<std::type_index, std::uint8_t>& Noted() {
  static std::unordered_map<std::type_index, std::uint8_t> noted;
  return noted;
}

}  // namespace

void NoteFrameHooks(const std::type_info& type, std::uint8_t hooks) {
  Noted().insert_or_assign(std::type_index(type), hooks);
}

std::uint8_t FrameHooksOf(const std::type_info& type) {
  const auto& noted = Noted();
  const auto found = noted.find(std::type_index(type));
  return found == noted.end() ? std::uint8_t{kAllFrameHooks} : found->second;
}

}  // namespace lancer::engine::detail
