#pragma once
// Levels made by a seeded generator over the shipped kinds: a walled room, a lancer on a wall or the
// floor, enemies on ledges and floors, and per family the one object the level is about (a mirror or
// metal bounce, a power block, a hazard, ice, balloons, a gate or a computer lancer). The index picks
// the family, the seed the layout; every tenth level combines two of them.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lancer::tools {

/// The generator's families; the schedule gives each index one.
enum class LevelFamily {
  kMirror,    ///< a divider hides the enemies; a mirror side or ceiling bounces round it
  kMetal,     ///< the same round a metal side or ceiling (the bounce is not drawn)
  kFire,      ///< a fire block on the way
  kElectric,  ///< an electric block on the way
  kAimLock,   ///< an aim-lock block on the way
  kIceLock,   ///< an ice-lock block on the way
  kTrunk,     ///< a fire block tied to a tree trunk that puts the fire out
  kCrate,     ///< an enemy on a crate
  kIce,       ///< an enemy with its ice block
  kFan,       ///< an enemy riding a fan
  kDrum,      ///< a drum between two enemies
  kSaw,       ///< a saw near the enemies
  kBalloon,   ///< enemies hanging from balloons
  kDuel,      ///< a computer lancer on the far wall (resting, then swinging with the index)
  kGate,      ///< a multiplier gate in front of the lancer
  kTwist,     ///< the tenth level's combination (TwistAt)
};

/// Short lower-case name of a family ("mirror", "ice_lock", ...), as the reports record it.
const char* FamilyName(LevelFamily family);

/// The family of level `index`: kTwist at 60, 70, ... 190, the others in a fixed rotation over the rest,
/// so that no two neighbours share one.
LevelFamily ScheduledFamily(int index);

/// A tenth level's combination: the gameplay kinds it brings together, none of which share a level in
/// the ten before it.
struct Twist {
  const char* name = "";
  std::vector<std::string> kinds;
};
/// The twist of `index` (ScheduledFamily(index) is kTwist); empty kinds elsewhere.
Twist TwistAt(int index);

/// One generated candidate.
struct GeneratedLevel {
  LevelFamily family = LevelFamily::kMirror;
  /// The family's objects found room.
  bool complete = false;
  /// The level file's contents (ordered keys, as a designer writes them).
  nlohmann::ordered_json level;
};

/// The candidate for level `index` from `seed` (the same pair gives the same level on every machine).
GeneratedLevel GenerateLevel(int index, std::uint64_t seed);

/// The hardness (SolveReport::Hardness) a generated level `index` must fall in, lower <= h <= upper:
/// rises with the index, from 2.5 at 60 to 5 at 198.
struct HardnessBand {
  double lower = 0;
  double upper = 0;
  bool Holds(double hardness) const { return hardness >= lower && hardness <= upper; }
};
HardnessBand HardnessBandAt(int index);

/// The kinds of `level` that change the play: all but walls, enemies, the level-wide markers (spawn,
/// camera, tutorial) and the ambient kinds; each once, sorted.
std::vector<std::string> GameplayKinds(const nlohmann::json& level);

/// A level file as text: the level's values, then one entry per line.
std::string LevelText(const nlohmann::ordered_json& level);

/// True when the two levels place the same kinds at the same places and sizes (within half a unit),
/// whatever their ids, themes, colours or the order of their entries.
bool SameLayout(const nlohmann::json& a, const nlohmann::json& b);

/// The ids (or entry numbers, "#3") of the enemies that stand on nothing solid and hang from no
/// balloon: their feet are not on top of a wall, mirror, metal, breakable, drum or fan.
std::vector<std::string> UnsupportedEnemies(const nlohmann::json& level);

}  // namespace lancer::tools
