#pragma once
// Levels made by a seeded generator over the shipped kinds: a walled room, a lancer on a wall, the floor
// or a ledge, enemies standing on ledges and floors, and per family mirrors, metal, power blocks,
// hazards, multiplier gates or computer lancers. Harder with a higher level index.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lancer::tools {

/// The generator's families, one picked per candidate.
enum class LevelFamily {
  kRow,     ///< enemies in a line on the floor or one shelf
  kLedges,  ///< enemies on ledges at several heights
  kBounce,  ///< a divider hides the enemies; a mirror or metal side or ceiling bounces round it
  kPower,   ///< a fire, electric, aim-lock or ice-lock block on the way
  kHazard,  ///< a drum, saw, crate or fan with its enemies
  kGate,    ///< a multiplier gate in front of the lancer, enemies spread out
  kDuel,    ///< computer lancers (resting, then swinging with the index) among the enemies
};

/// Short lower-case name of a family ("row", "bounce", ...), as the generator reports it.
const char* FamilyName(LevelFamily family);

/// One generated candidate.
struct GeneratedLevel {
  LevelFamily family = LevelFamily::kRow;
  /// The family's main feature (divider, shelf, block, gate, ...) found room.
  bool complete = false;
  /// The level file's contents (ordered keys, as a designer writes them).
  nlohmann::ordered_json level;
};

/// The candidate for level `index` from `seed` (the same pair gives the same level on every machine).
GeneratedLevel GenerateLevel(int index, std::uint64_t seed);

/// The highest share of winning aim angles a generated level `index` may keep: falls with the index,
/// so later levels need more precise shots (from 45% at 50; from 12% at 120 down to 5% at 198).
double MaxWinningShare(int index);

/// A level file as text: the level's values, then one entry per line.
std::string LevelText(const nlohmann::ordered_json& level);

/// True when the two levels place the same kinds at the same places and sizes (within half a unit),
/// whatever their ids, themes, colours or the order of their entries.
bool SameLayout(const nlohmann::json& a, const nlohmann::json& b);

/// The ids (or entry numbers, "#3") of the enemies that stand on nothing solid and hang from no
/// balloon: their feet are not on top of a wall, mirror, metal, breakable, drum or fan.
std::vector<std::string> UnsupportedEnemies(const nlohmann::json& level);

}  // namespace lancer::tools
