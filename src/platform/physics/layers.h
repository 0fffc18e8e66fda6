#pragma once
// Named layers and layer masks. Layer indices live on GameObject (0..31); this registry gives them names.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lancer::physics {

/// A set of layers, one bit per layer index.
struct LayerMask {
  std::uint32_t bits = 0;

  static constexpr LayerMask All() { return {0xffffffffu}; }
  static constexpr LayerMask None() { return {0}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  /// Mask of the named layers; unknown names are skipped with a warning.
  static LayerMask FromNames(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

/// Process-wide names of the 32 layers. Index 0 is "Default"; the others are unnamed until the game names
/// them at start-up. Main thread only.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;

  /// Names layer `index` (1..31); refused with an error for index 0, out-of-range indices, empty names and
  /// names already used by another layer.
  static bool SetName(int index, std::string name);
  /// The layer's name, empty when unnamed or out of range.
  static const std::string& NameOf(int index);
  /// Index of the named layer, or -1.
  static int IndexOf(std::string_view name);
  /// Forgets every name but "Default" (for tests).
  static void Reset();
};

}  // namespace lancer::physics
