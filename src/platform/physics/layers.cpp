/*
 * Keeps the process-wide table of layer names and turns names into indices and masks. Every lookup
 * by name goes through IndexOf, a linear scan. SetName uses it to keep names unique, so a name
 * matches at most one layer.
 */
#include "platform/physics/layers.h"

#include <array>

#include "platform/log/log.h"

namespace lancer::physics {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> initial;
    initial[Layers::kDefault] = "Default";
    return initial;
  }();
  return names;
}

}  // namespace

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int index = Layers::IndexOf(name);
    if (index < 0) {
      log::Warning("Layer mask: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // Layer 3 adds 8; the unsigned 1 keeps the shift valid for layer 31.
    mask.bits |= 1u << index;
  }
  return mask;
}

bool Layers::SetName(int index, std::string name) {
  if (index <= 0 || index >= kCount) {
    log::Error("Layer " + std::to_string(index) + " can't be named; user layers are 1..31");
    return false;
  }
  if (name.empty()) {
    log::Error("Layer " + std::to_string(index) + " can't get an empty name");
    return false;
  }
  const int existing = IndexOf(name);
  // Giving a layer the name it already has is accepted.
  if (existing >= 0 && existing != index) {
    log::Error("Layer name '" + name + "' is already used by layer " + std::to_string(existing));
    return false;
  }
  Names()[static_cast<std::size_t>(index)] = std::move(name);
  return true;
}

const std::string& Layers::NameOf(int index) {
  // Static because the function returns a reference.
  static const std::string kNone;
  if (index < 0 || index >= kCount) return kNone;
  return Names()[static_cast<std::size_t>(index)];
}

int Layers::IndexOf(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

void Layers::Reset() {
  // Starts at 1 to keep "Default".
  for (int i = 1; i < kCount; ++i) Names()[static_cast<std::size_t>(i)].clear();
}

}  // namespace lancer::physics
