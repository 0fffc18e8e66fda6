/*
 * Builds the table that says which object kinds a level file may hold and which keys each accepts,
 * and answers lookups in it. Small helpers each make one KeyRow with the right Value alternative
 * and bounds; BuildKinds assembles them into rows, and Kinds() stores the result on first use.
 * FindKind and SuggestKind read that one constant table, so pointers into it stay usable. Links
 * between rows, such as refKinds and flag, are plain text, so renaming a kind or key means
 * changing every place that spells it.
 */
#include "content/levels/level_kinds.h"

#include <array>

#include "platform/json/diagnostics.h"

namespace lancer::content {
namespace {

using V = ValueType;

// Like the helpers below, fills KeyRow by position: key, type, fallback, min, max, names,
// refKinds, required, flag, meaning. Reordering the struct's fields means revisiting each helper,
// since min and max share a type and a swap would still compile. The string_views are stored as
// given, so pass literals, not temporaries.
KeyRow Flag(std::string_view key, bool fallback, std::string_view meaning) {
  return {key, V::kBool, fallback, {}, {}, {}, {}, false, {}, meaning};
}
// The float parameter decides how the fallback is stored: a literal 100 becomes 100.0f before it
// enters the Value, where LevelEntry::Float looks for a float. Put into a Value directly, it would
// be held as std::int32_t. For min, 0 rules out negative numbers while {} leaves that side open,
// as for blastHeightOffset. max comes last so that rows without one can omit it; fadeToAlpha uses
// both and allows 0 to 1.
KeyRow Number(std::string_view key, float fallback, std::optional<double> min, std::string_view meaning,
              std::optional<double> max = std::nullopt) {
  return {key, V::kFloat, fallback, min, max, {}, {}, false, {}, meaning};
}
// The bounds are doubles, which hold every std::int32_t exactly, so no limit is rounded.
// `balloons` has min 1 and max 8; aiMaxBlockedFrames gives only min 1 and has no upper limit.
KeyRow Whole(std::string_view key, std::int32_t fallback, std::optional<double> min, std::string_view meaning,
             std::optional<double> max = std::nullopt) {
  return {key, V::kInt, fallback, min, max, {}, {}, false, {}, meaning};
}
// The lower bound of 0 holds for both components, so a range cannot start below zero. The fallback
// has to keep min <= max itself, as {1.4, 2.1} does for aiIdleDelayRange.
KeyRow Range(std::string_view key, glm::vec2 fallback, std::string_view meaning) {
  return {key, V::kRange, fallback, 0.0, {}, {}, {}, false, {}, meaning};
}
// Stored as glm::vec2 just like a range; only the type tag tells them apart. Here the components
// are unordered and unbounded, so a pair such as [0.1, 0] is valid, which kRange would rule out.
KeyRow Vector2(std::string_view key, glm::vec2 fallback, std::string_view meaning) {
  return {key, V::kVec2, fallback, {}, {}, {}, {}, false, {}, meaning};
}
KeyRow Vector3(std::string_view key, glm::vec3 fallback, std::string_view meaning) {
  return {key, V::kVec3, fallback, {}, {}, {}, {}, false, {}, meaning};
}
// `fallback` is a position in `names` and must be below its length: currentStuckFace has 1, which
// is "BottomIsStuck". Since the position is what gets stored, inserting a name in the middle
// renumbers those after it, and files that give the number would then mean another name. Add new
// names at the end.
KeyRow Names(std::string_view key, std::vector<std::string_view> names, std::int32_t fallback,
             std::string_view meaning) {
  return {key, V::kEnum, fallback, {}, {}, std::move(names), {}, false, {}, meaning};
}
// The fallback is an empty std::string, not a string_view or literal, so that the Value holds the
// alternative LevelEntry::RefId reads. `flag` must spell a Flag key of the same kind. In the table
// a reference is required, tied to a flag, or neither, as with `rend` and `source`; none is both.
KeyRow Reference(std::string_view key, std::vector<std::string_view> kinds, bool required,
                 std::string_view flag, std::string_view meaning) {
  return {key, V::kRef, std::string(), {}, {}, {}, std::move(kinds), required, flag, meaning};
}

// Values shared by the breaking objects.
KeyRow ExplosionForce() {
  // Used by breakable, ice_block and fan. The saw writes its own explosionForce row because there
  // the number is a launch impulse, so a new default here does not reach it.
  return Number("explosionForce", 100, 0, "force scale of the scatter of the pieces");
}
// Shared by breakable and ice_block; the fan has no such key.
KeyRow PartDestroyDelay() {
  return Number("partDestroyDelay", 5, 0, "seconds until the pieces are destroyed");
}
KeyRow DoChildParentNull() {
  return Flag("doChildParentNull", false, "detach the pieces from the object at the break");
}
// The four keys for an object resting on another, used by breakable and fan; `kinds` limits what
// may rest there. "haveDependentObject" appears twice, as the Flag's key and as the Reference's
// flag, and the two must stay identical. The enemy and fire_block rows spell similar keys
// themselves, with other meanings, and do not follow changes made here.
std::vector<KeyRow> DependentObject(std::vector<std::string_view> kinds) {
  return {Flag("haveDependentObject", false, "an object rests on this one"),
          Flag("dependentObjectParentNull", false, "detach that object when it drops"),
          Reference("dependentObject", std::move(kinds), false, "haveDependentObject", "the resting object"),
          Number("dependentObjectDropSpeed", 2, 0, "downward impulse given to it")};
}
// Appends b after a and keeps both orders, so the fan's nested calls give 1 + 4 + 2 = 7 keys
// starting with explosionForce. Duplicates are not removed: KindRow::Find would return the one
// from a and the later one would never be found.
std::vector<KeyRow> Join(std::vector<KeyRow> a, std::vector<KeyRow> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each row is filled by position: kind, component, defaultZ, defaultSize, solid, single, counting,
// keys, placeless. The two bools in the middle are solid, then single, and are easily swapped.
// Only `event` gives the last field; the other rows leave it false. A reference may name a kind
// listed further down, as fire_block does with tree_trunk, because refKinds is only text. The
// camera's -24.17 repeats kDefaultCameraPosition.z in level_check.h, 20 units from the play plane
// at -4.17, so change both together.
std::vector<KindRow> BuildKinds() {
  // One default for wall, mirror and metal, so an entry without a size is equally large in all
  // three.
  const glm::vec3 wallSize{1, 1, 1};
  std::vector<KindRow> kinds = {
      // Level structure.
      {"spawn", "LevelData.SpawnPos", kPlayPlaneZ, {0.2f, 2, 0.2f}, false, true, Counting::kNever, {}},
      {"camera",
       "LevelData.camPos",
       -24.17f,
       {1, 1, 1},
       false,
       true,
       Counting::kNever,
       {Vector3("bgScale", {1, 1, 1}, "local scale given to the background (isBgScaleChange)")}},
      {"tutorial", "LevelData.Tutotial", kPlayPlaneZ, {1, 1, 1}, false, true, Counting::kNever, {}},
      // Surfaces.
      {"wall", "wall", kPlayPlaneZ, wallSize, true, false, Counting::kNever, {}},
      {"mirror", "mirror wall", kPlayPlaneZ, wallSize, true, false, Counting::kNever, {}},
      {"metal", "metal wall", kPlayPlaneZ, wallSize, true, false, Counting::kNever, {}},
      {"prop", "loose object with a rigid body", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      // Enemies.
      {"enemy",
       "Enemy",
       kPlayPlaneZ,
       {1, 2, 1},
       false,
       false,
       Counting::kAlways,
       {Flag("dontShock", false, "the scared reaction leaves the animator and trembling alone"),
        Number("FireBallSpeed", 20, 0, "impulse per unit of direction of its fireballs"),
        Flag("HaveSheild", false, "the enemy holds a shield"),
        Flag("isDependentObject", false, "something hangs on or stands with this enemy"),
        Reference("dependentObject", {"prop"}, false, "isDependentObject", "that thing"),
        Flag("haveRigibody", false, "the enemy has a rigid body of its own"),
        Flag("playExtraDeadParticle", false, "big enemy: an extra death particle"),
        Flag("doParentNull", false, "detach from its parent when frozen or killed"),
        Names("customColorChange",
              {"None", "Yellow", "Red", "Teal", "Purple", "Orange", "Magenda", "Green", "Cyan", "Blue"}, 0,
              "colour override"),
        Names("customOutFitChange", {"None", "Hat", "JingaHat", "Jokar", "Empty"}, 0, "hat override"),
        Number("blendDuration", 1.5f, 0, "seconds of the blend to the dead look"),
        Number("blendEndPoint", 1, {}, "blend value at the end of that blend"),
        Flag("useUnscaledTime", false, "blend on real time")}},
      // Power-up blocks.
      {"fire_block",
       "FireEffect",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Flag("haveDependentObject", false, "the block is tied to a barrier removed on pick-up"),
        Reference("dependentObject", {"wall", "mirror", "metal", "breakable", "tree_trunk", "prop"}, false,
                  "haveDependentObject", "that barrier")}},
      {"electric_block", "ElectricEffect", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      {"aimlock_block", "AimLock", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      {"icelock_block", "IceLock", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      // Hazards.
      {"breakable",
       "ActivateDestruction",
       kPlayPlaneZ,
       {1, 1, 1},
       true,
       false,
       Counting::kNever,
       Join({ExplosionForce(), PartDestroyDelay(), DoChildParentNull()}, DependentObject({"prop", "enemy"}))},
      {"ice_block",
       "IceBreak",
       kPlayPlaneZ,
       {1.2f, 2.2f, 1.2f},
       false,
       false,
       Counting::kNever,
       {Reference("FreezedEnemy", {"enemy"}, true, {}, "the enemy inside this ice block"), ExplosionForce(),
        PartDestroyDelay(), DoChildParentNull()}},
      {"fan",
       "Fan",
       kPlayPlaneZ,
       {2, 0.5f, 1},
       true,
       false,
       Counting::kNever,
       Join(Join({ExplosionForce()}, DependentObject({"prop", "enemy"})),
            {Flag("ChangeAnim", false, "a character reacts to the break"),
             Reference("CharAnim", {"enemy"}, false, "ChangeAnim", "that character (trigger \"Drop\")")})},
      {"drum",
       "DrumBlast",
       kPlayPlaneZ,
       {1, 1.4f, 1},
       true,
       false,
       Counting::kNever,
       {Number("blastRadius", 3, 0, "radius of the blast sphere"),
        Number("blastForce", 500, 0, "push given to bodies in the sphere"),
        Number("blastHeightOffset", 0.5f, {}, "height of the sphere's centre above the drum")}},
      {"tree_trunk",
       "TreeTrunk",
       kPlayPlaneZ,
       {1, 3, 1},
       false,
       false,
       Counting::kNever,
       {Number("fadeDuration", 1, 0, "seconds of the fade"),
        Flag("fadeOut", true, "fade to transparent (true) or to opaque (false)")}},
      {"saw",
       "TriggerByPlayer",
       kPlayPlaneZ,
       {1.5f, 1.5f, 0.2f},
       false,
       false,
       Counting::kNever,
       {Number("explosionForce", 100, 0, "launch impulse of a struck saw"),
        Flag("isSaw", true, "flies off when struck; without it the object only cuts")}},
      {"balloon",
       "BalloonController",
       kPlayPlaneZ,
       {1, 1.5f, 1},
       false,
       false,
       Counting::kNever,
       {Reference("enemy", {"enemy"}, true, {}, "the enemy the balloons carry"),
        Whole("balloons", 1, 1, "number of balloons", 8),
        Number("floatForce", 2, 0, "upward impulse per balloon"),
        Number("randomForceRange", 0.5f, 0, "bound of the random sideways impulse")}},
      // Duels and multipliers.
      {"ai_lancer",
       "PlayerArrowController (isAIObj)",
       kPlayPlaneZ,
       {0.2f, 2, 0.2f},
       false,
       false,
       Counting::kWhenDuelled,
       {Flag("AiCanNotMove", false, "never swings by itself"),
        Names("currentStuckFace", {"TopIsStuck", "BottomIsStuck", "None"}, 1, "which end is stuck"),
        Range("aiIdleDelayRange", {1.4f, 2.1f}, "seconds of wait before each swing"),
        Range("aiDragSpeedRange", {0.5f, 1}, "length of the drag per frame"),
        Range("aiRetargetTimeRange", {0.8f, 1.5f}, "seconds before a new drag target"),
        Range("aiAimHoldRange", {2, 3.2f}, "seconds of a swing"),
        Whole("aiMaxBlockedFrames", 2, 1, "blocked frames before turning away")}},
      {"duel_trigger",
       "PvpAiTrigger",
       kPlayPlaneZ,
       {1, 2.5f, 1},
       false,
       false,
       Counting::kNever,
       {Reference("ai", {"ai_lancer"}, true, {}, "the computer lancer this trigger belongs to"),
        Flag("laterLaunchWins", true, "with both in flight, the later launch wins"),
        Flag("allowMultiKillsPerLaunch", false, "may resolve more than once per launch")}},
      {"multiplier",
       "Multiplier",
       kPlayPlaneZ,
       {2, 0.3f, 1},
       false,
       false,
       Counting::kNever,
       {Number("multiPlayerDistance", 10, {}, "degrees between the copies"),
        Whole("multiplayerFactor", 2, 1, "lancers after the gate, the passing one included", 16)}},
      // Ambient behaviours.
      {"blinker",
       "EmissionBlinker",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Number("onTime", 0.12f, 0, "seconds lit"), Number("offTime", 0.12f, 0, "seconds dark")}},
      {"bubble", "BubbleFast", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      {"bubble_big", "BubbleFastBig", kPlayPlaneZ, {1, 1, 1}, false, false, Counting::kNever, {}},
      {"spinner",
       "ObjectRotation",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       // "x", "y" and "z" name the entry's position, so the axis flags take a prefix.
       {Number("speed", 0, {}, "degrees per second"), Flag("spinX", false, "turn about the own x axis (`x`)"),
        Flag("spinY", false, "turn about the own y axis (`y`)"),
        Flag("spinZ", false, "turn about the own z axis (`z`)")}},
      {"spring",
       "springAnim",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Number("downScale", 0.7f, 0, "y scale at the start of a spring"),
        Number("upScale", 1, 0, "y scale at the top"), Number("upDuration", 0.15f, 0, "seconds up"),
        Number("settleDuration", 0.4f, 0, "seconds to settle")}},
      {"scroll_texture",
       "ScrollMaterialOffset",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Vector2("scrollSpeed", {0.1f, 0}, "texture units per second")}},
      {"scroll_shader",
       "ScrollShaderOffset",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Reference(
            "rend", {"wall", "mirror", "metal"}, false, {},
            "the surface whose texture scrolls, on a copy of its material (default: the entry's own belt)"),
        Vector2("scrollSpeed", {0, 0}, "texture units per second"),
        Vector2("currentOffset", {0, 0}, "texture offset at the start")}},
      {"pop_up",
       "ScaleAndLift",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Vector3("targetScale", {1.2f, 1.2f, 1.2f}, "scale at the end"),
        Number("scaleDuration", 0.3f, 0, "seconds"), Number("scaleDelay", 0.3f, 0, "seconds"),
        Number("liftAmount", 0.5f, {}, "world units of rise"), Number("liftDuration", 0.3f, 0, "seconds"),
        Number("liftDelay", 0, 0, "seconds"), Flag("unscaledTime", false, "run on real time"),
        Flag("enableFade", true, "fade the sprite"), Number("fadeToAlpha", 0, 0, "alpha at the end", 1),
        Number("fadeDuration", 0.3f, 0, "seconds"), Number("fadeDelay", 0.3f, 0, "seconds")}},
      {"flip",
       "ChangeRotation",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Flag("withRotation", false, "flip by turning about y instead of mirroring the x scale")}},
      {"auto_disable",
       "AutoDisableOrDestroy",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Flag("destroyInstead", false, "destroy instead of deactivating"),
        Number("delay", 2, 0, "seconds after each enabling")}},
      {"step_sound",
       "PlayOnStepSound",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       // The game's one-shot sounds by their names; the menu music loops and is no step.
       {Names("Soundclip",
              {"None",
               "ClickSound",
               "KillSound",
               "KillFireSound",
               "KillByFireSound",
               "KillLightiningSound",
               "KillByLightiningSound",
               "MattleSound",
               "WallHitSound",
               "MirrorSound",
               "ElasticSound",
               "MirrorBreakSound",
               "MultiPickSound",
               "EnemyScareSound",
               "PlayerDeadSound",
               "AIDeadSound",
               "FailedSound",
               "SuccessSound",
               "WoodBreakSound",
               "IceBreakSound",
               "FanBreakSound"},
              0, "the game's sound played by the first, third, fifth... `PlaySound`")}},
      // Wiring: a moment of one object calls an operation of another.
      {"event",
       "LevelEvent",
       kPlayPlaneZ,
       {1, 1, 1},
       false,
       false,
       Counting::kNever,
       {Names("when", {"death", "landed", "never"}, 0,
              "the moment: the source enemy dies, a lancer lands on the source, or only when fired by a "
              "scenario"),
        Reference("source", {"enemy", "wall", "mirror", "metal", "prop", "breakable", "fan", "drum", "saw"},
                  false, {}, "the object whose moment it waits for (not needed with \"never\")"),
        Reference("target", {"spinner", "spring", "flip", "auto_disable", "step_sound"}, true, {},
                  "the object whose operation it calls"),
        Names("call",
              {"PlayAnim", "PlaySpring", "changeSpeed", "ChangeRotationFunc", "HandleAction", "PlaySound"}, 0,
              "the operation called on the target"),
        Number("argument", 0, {}, "the argument of changeSpeed (degrees per second)"),
        Flag("once", false, "call it at the first moment only")},
       true},
  };
  // Rows hold no pointers to one another, so the vector can be moved out freely. Take pointers to
  // rows only from Kinds(), whose copy lasts.
  return kinds;
}

}  // namespace

// With no default case, compilers that check switches over enums can point out a ValueType added
// without a name here. The views refer to literals and stay valid.
std::string_view ValueTypeName(ValueType type) {
  switch (type) {
    case V::kBool:
      return "bool";
    case V::kInt:
      return "integer";
    case V::kFloat:
      return "number";
    case V::kEnum:
      return "name";
    case V::kVec2:
      return "[x, y]";
    case V::kRange:
      return "[min, max]";
    case V::kVec3:
      return "[x, y, z]";
    case V::kRef:
      return "id";
  }
  // Reached only by a value that is no enumerator; without it such a value would run off the end
  // of the function, which is undefined behaviour.
  return "?";
}

// Exact, case-sensitive match over the kind's own keys. The common ones in kEntryKeys are not
// among them, so "x" gives nullptr even for a kind that may be placed; callers have to test those
// separately. The pointer lives as long as this row does.
const KeyRow* KindRow::Find(std::string_view key) const {
  for (const KeyRow& row : keys) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

std::span<const KindRow> Kinds() {
  // A function-local static is built on the first call, once even if several threads arrive
  // together, and so is ready for callers that run during static initialisation. It must stay
  // const and never be rebuilt, because LevelEntry::row and the results of FindKind point into it.
  static const std::vector<KindRow> kinds = BuildKinds();
  return kinds;
}

const KindRow* FindKind(std::string_view kind) {
  // Bind by reference: a copied row would make the returned pointer dangle as soon as the loop
  // moved on.
  for (const KindRow& row : Kinds()) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Offers every kind name, in table order, to the JSON diagnostics helper, which picks the nearest.
// New rows in BuildKinds become suggestions without a change here.
std::string SuggestKind(std::string_view kind) {
  std::vector<std::string_view> names;
  for (const KindRow& row : Kinds()) names.push_back(row.kind);
  return json::NearestKey(kind, names);
}

std::span<const std::string_view> BgChangeNames() {
  // Static because the returned span only points at the array. The position is the number kept in
  // LevelFile::bgChange, so 2 is "Green"; reordering the names would change what existing numbers
  // mean.
  static constexpr std::array<std::string_view, 5> kNames{"White", "Blue", "Green", "Purple", "Yellow"};
  return kNames;
}

}  // namespace lancer::content
