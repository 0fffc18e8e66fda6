#pragma once
// The kinds of object a level file may place, one row each: the authored keys a designer may write
// with their types, defaults and allowed ranges, and which keys refer to other objects by id. This is
// the one list of kinds: the reader, the checks, the builder, `lancer levels kinds` (and so the
// documentation) and the fuzz dictionary all read it.
//
// A key that sets a member of the kind's game component is tied to that member; its type and default
// are the member's, so a default lives only in the component, and the builder copies the authored value
// into the component of every entry it builds.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game_core/play_plane.h"

namespace lancer::engine {
class GameObject;
}

namespace lancer::content {

/// The plane every lancer swings in; objects of the play plane default to it.
using game_core::kPlayPlaneZ;

/// What an authored key holds and how it is written in the file.
enum class ValueType {
  kBool,   ///< true / false
  kInt,    ///< a whole number
  kFloat,  ///< any number
  kEnum,   ///< one of `names` as text, or its position in `names` as a number; stored as that position
  kVec2,   ///< [x, y]
  kRange,  ///< [min, max] with min <= max
  kVec3,   ///< [x, y, z]
  kRef,    ///< the id of another entry, as text; "" means none
};

/// "bool", "integer", "number", "name", "[x, y]", "[min, max]", "[x, y, z]", "id".
std::string_view ValueTypeName(ValueType type);

/// One authored value. Enumerations are kept as their number, references as the id text.
using Value = std::variant<bool, std::int32_t, float, std::string, glm::vec2, glm::vec3>;

/// A key's tie to a member of the game component that holds it.
struct MemberBinding {
  ValueType type = ValueType::kFloat;  ///< from the member's type (kVec2 for a range)
  Value fallback{};                    ///< the member's value in a fresh component
  /// Sets the member on the component of `object`; does nothing when the object has none.
  std::function<void(engine::GameObject& object, const Value& value)> apply{};
  /// The member's value on the component of `object`, or nullopt when the object has none.
  std::function<std::optional<Value>(const engine::GameObject& object)> read{};

  explicit operator bool() const { return static_cast<bool>(apply); }
};

/// One authored key of a kind.
struct KeyRow {
  std::string_view key{};  ///< the field's name, spelled as the game's component spells it
  /// The member the key sets; empty for keys that shape the object's look or refer to other entries.
  /// When set, `type` and `fallback` come from it.
  MemberBinding member{};
  ValueType type = ValueType::kFloat;
  Value fallback{};  ///< the value when the key is absent
  /// Inclusive bounds for numbers (each component of vectors and ranges); none when unbounded.
  std::optional<double> min{};
  std::optional<double> max{};
  /// kEnum: the names, in the order of their numbers.
  std::vector<std::string_view> names{};
  /// kRef: the kinds the referenced entry may have.
  std::vector<std::string_view> refKinds{};
  /// kRef: the entry is not meaningful without it.
  bool required = false;
  /// kRef: the bool key of the same kind that says the reference is in use ("" when none).
  std::string_view flag{};
  std::string_view meaning{};  ///< one line for documentation and --help
};

/// How an entry counts towards the level's `EnemyCounter`.
enum class Counting {
  kNever,
  kAlways,       ///< every enemy dies once
  kWhenDuelled,  ///< a computer lancer dies only through a duel trigger that names it
};

/// One kind of entry.
struct KindRow {
  std::string_view kind{};       ///< the `kind` text in the file
  std::string_view component{};  ///< the game component the kind stands for, for documentation
  float defaultZ = kPlayPlaneZ;
  glm::vec3 defaultSize{1, 1, 1};
  /// Blocks the lancer and the aim: overlaps between two solids are reported.
  bool solid = false;
  /// At most one entry of this kind per level.
  bool single = false;
  Counting counting = Counting::kNever;
  std::vector<KeyRow> keys{};
  /// Wires other entries and has no place of its own: "x" and "y" may be left out.
  bool placeless = false;

  /// The row of `key`, or nullptr.
  const KeyRow* Find(std::string_view key) const;
};

/// Every kind, in the order the documentation lists them. Built once; valid for the program's life.
std::span<const KindRow> Kinds();
/// The row of `kind`, or nullptr.
const KindRow* FindKind(std::string_view kind);
/// The nearest known kind to a misspelt one, or "".
std::string SuggestKind(std::string_view kind);

/// Keys every entry may carry besides its kind's own.
inline constexpr std::string_view kEntryKeys[] = {"kind", "id", "x", "y", "z", "rotation", "size"};

/// Names of `BgChange`, in the order of their numbers.
std::span<const std::string_view> BgChangeNames();

/// Keys of a level file's root, in the order the documentation lists them.
std::span<const std::string_view> RootKeys();

/// The text of fuzz/levels.dict: every word a level file is made of, each once and one a line — JSON's
/// own tokens, the root keys and `BgChange` names, the entry keys, then each kind's name, keys and
/// enumeration names in table order.
std::string LevelDictionary();

}  // namespace lancer::content
