/*
 * Builds a level as JSON from an index and a seed, and compares, prints and checks levels as data.
 * The index alone settles the family or twist, and its progress through the set raises the enemy
 * count and several odds. A level grows in a fixed order: room and spawn, pieces that bring their
 * own enemies, plain enemies, pick-ups and gates, and last the decorations. The steps share one
 * random stream and claim space in one Builder, so an added or moved draw changes what comes after
 * it. A required piece that finds no place spoils the level, which the caller sees as an
 * incomplete result.
 */
#include "tools/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

#include "tools/room_builder.h"

namespace lancer::tools {
namespace {

using room::Box;
using room::Builder;
using room::Json;
using room::kCeiling;
using room::kFloor;
using room::kLedgeThickness;
using room::kLeft;
using room::kRight;
using room::Random;
using room::Tidy;
using room::TidySize;

constexpr int kFirstGenerated = 60, kLastGenerated = 198;

// How far into the generated set `index` lies, 0 to 1.
double Progress(int index) {
  // Index 60 gives 0, 129 gives 69 / 138 = 0.5 and 198 gives 1. Indices outside the generated
  // range are held at the nearer end.
  return std::clamp(double(index - kFirstGenerated) / (kLastGenerated - kFirstGenerated), 0.0, 1.0);
}

// The objects a level is made of; a family is one, a twist two or three.
enum class Piece {
  kMirror,
  kMetal,
  kFire,
  kElectric,
  kAimLock,
  kIceLock,
  kTrunk,
  kCrate,
  kIce,
  kFan,
  kDrum,
  kSaw,
  kBalloon,
  kRival,
  kGate,
};

// Ties a family to its printed name and the one piece it is built from. ScheduledFamily picks rows
// by position, so inserting or moving a row gives other levels another family.
struct FamilyRow {
  LevelFamily family;
  const char* name;
  Piece piece;
};
// The rotation's order, too: alike families (the blocks, the bounces) lie apart.
constexpr std::array<FamilyRow, 15> kFamilies{{
    {LevelFamily::kMirror, "mirror", Piece::kMirror},
    {LevelFamily::kFire, "fire", Piece::kFire},
    {LevelFamily::kCrate, "crate", Piece::kCrate},
    {LevelFamily::kDuel, "duel", Piece::kRival},
    {LevelFamily::kIce, "ice", Piece::kIce},
    {LevelFamily::kMetal, "metal", Piece::kMetal},
    {LevelFamily::kBalloon, "balloon", Piece::kBalloon},
    {LevelFamily::kElectric, "electric", Piece::kElectric},
    {LevelFamily::kDrum, "drum", Piece::kDrum},
    {LevelFamily::kGate, "gate", Piece::kGate},
    {LevelFamily::kAimLock, "aim_lock", Piece::kAimLock},
    {LevelFamily::kFan, "fan", Piece::kFan},
    {LevelFamily::kTrunk, "trunk", Piece::kTrunk},
    {LevelFamily::kSaw, "saw", Piece::kSaw},
    {LevelFamily::kIceLock, "ice_lock", Piece::kIceLock},
}};

// The pieces drive Build, while the kinds name the objects expected in the finished level. They
// are not one to one: a trunk also brings a fire block, and a rival brings a duel trigger. A
// change to one list has to be carried into the other.
struct TwistRow {
  int index;
  const char* name;
  std::vector<Piece> pieces;
  std::vector<std::string> kinds;
};
// Each combines objects that no family puts together, and differs from the twist ten levels before.
const std::vector<TwistRow>& Twists() {
  // The indices are the multiples of ten from 60 to 190. ScheduledFamily skips twists by
  // arithmetic that assumes this spacing, so a row at another index would upset the rotation.
  static const std::vector<TwistRow> twists{
      {60, "a gate between mirrors", {Piece::kMirror, Piece::kGate}, {"mirror", "multiplier"}},
      {70, "electric off metal", {Piece::kMetal, Piece::kElectric}, {"metal", "electric_block"}},
      {80, "ice lock onto an ice block", {Piece::kIce, Piece::kIceLock}, {"ice_block", "icelock_block"}},
      {90,
       "a duel among balloons",
       {Piece::kBalloon, Piece::kRival},
       {"balloon", "ai_lancer", "duel_trigger"}},
      {100,
       "fire and trunk off a mirror",
       {Piece::kMirror, Piece::kTrunk},
       {"mirror", "fire_block", "tree_trunk"}},
      {110, "a drum and a crate", {Piece::kCrate, Piece::kDrum}, {"breakable", "drum"}},
      {120, "a saw under a fan", {Piece::kFan, Piece::kSaw}, {"fan", "saw"}},
      {130, "aim lock off metal", {Piece::kMetal, Piece::kAimLock}, {"metal", "aimlock_block"}},
      {140, "a gate among balloons", {Piece::kBalloon, Piece::kGate}, {"balloon", "multiplier"}},
      {150,
       "a duel behind a mirror",
       {Piece::kMirror, Piece::kRival},
       {"mirror", "ai_lancer", "duel_trigger"}},
      {160, "electric onto ice", {Piece::kIce, Piece::kElectric}, {"ice_block", "electric_block"}},
      {170, "fire among balloons", {Piece::kBalloon, Piece::kFire}, {"balloon", "fire_block"}},
      {180, "a duel off metal", {Piece::kMetal, Piece::kRival}, {"metal", "ai_lancer", "duel_trigger"}},
      {190, "a drum off a mirror", {Piece::kMirror, Piece::kDrum}, {"mirror", "drum"}},
  };
  return twists;
}

// The pointer leads into a table that is built once and lives until the program ends, so callers
// may keep it. Null means the index has no twist.
const TwistRow* FindTwist(int index) {
  for (const TwistRow& row : Twists())
    if (row.index == index) return &row;
  return nullptr;
}

bool Has(const std::vector<Piece>& pieces, Piece piece) {
  return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

// A random spawn: side walls mostly, the floor now and then.
void RandomSpawn(Builder& b, Random& r) {
  // 0 and 1 are the side walls, where the second value is a height. 2 is the floor, where it is a
  // position across and so has the narrower range.
  const int side = r.Int(0, 2);
  if (side == 2) {
    b.Spawn(2, r.Uniform(-3, 3));
  } else {
    b.Spawn(side, r.Uniform(-6, 6));
  }
}

void Ledges(Builder& b, Random& r, int count) {
  // Allows six tries per ledge on average. Running out is not an error, and the room then simply
  // has fewer ledges.
  for (int i = 0, made = 0; i < count * 6 && made < count; ++i) {
    const double w = TidySize(r.Uniform(2, 3.6));
    const int anchor = r.Int(0, 2);  // 0 left wall, 1 right wall, 2 free
    // The centre sits half a width in from the wall, so the ledge's end touches it.
    const double x = anchor == 0 ? kLeft + w / 2 : anchor == 1 ? kRight - w / 2 : r.Uniform(-2.5, 2.5);
    if (b.Ledge(b.NewId("ledge"), x, r.Uniform(-5.5, 6.5), w)) ++made;
  }
}

// Where the plain enemies go: a row walking along the floor from the far wall, or any surface.
struct EnemyPlan {
  // While this is false, PlainEnemies ignores x and dir and looks for any surface.
  bool floorRow = false;
  double x = 0;
  double dir = 1;
};

// The plain room: a row on the floor or one long shelf facing the lancer, or ledges at several heights.
EnemyPlan PlainRoom(Builder& b, Random& r, int enemies) {
  b.Room();
  EnemyPlan plan;
  if (!r.Chance(0.35)) {
    RandomSpawn(b, r);
    // Asks for one ledge more than the base number, so that enemies have a choice: three enemies
    // lead to three or four ledges, one enemy to two.
    Ledges(b, r, std::max(1, enemies - r.Int(0, 1)) + 1);
    return plan;
  }
  const int side = r.Int(0, 1);
  // Side 0 is the left wall. The row then starts 0.7 from the right wall and walks left, towards
  // the lancer.
  plan.dir = side == 0 ? -1 : 1;
  plan.x = side == 0 ? kRight - 0.7 : kLeft + 0.7;
  if (r.Chance(0.5)) {
    plan.floorRow = true;
    b.Spawn(side, r.Uniform(-7, -3));
    return plan;
  }
  const double y = r.Uniform(-3, 5);
  const double w = TidySize(r.Uniform(5, 7));
  // The spawn lies at most 1 below y and the shelf at least 1.5 below it, so the lancer starts at
  // least 0.5 above the shelf's middle.
  b.Spawn(side, y + r.Uniform(-1, 1.5));
  const double x = side == 0 ? kRight - w / 2 : kLeft + w / 2;
  // The shelf is what this room is about, so without it the level is spoiled. The extra ledge
  // after it may fail unnoticed.
  if (!b.Ledge("shelf", x, y - r.Uniform(1.5, 3), w)) b.Spoil();
  Ledges(b, r, 1);
  return plan;
}

// A divider up from the floor, or down from the ceiling, between the lancer and its enemies, and a mirror
// or metal side or ceiling to bounce round it.
EnemyPlan BounceRoom(Builder& b, Random& r, const char* bounce) {
  const int where = r.Int(0, 2);  // 0 ceiling, 1 the far wall, 2 both
  const int side = r.Int(0, 1);
  const char* far = where >= 1 ? bounce : "wall";
  const char* ceiling = where != 1 ? bounce : "wall";
  if (side == 0) {
    b.Room("wall", far, ceiling);
  } else {
    b.Room(far, "wall", ceiling);
  }
  b.Spawn(side, r.Uniform(-7, -2));
  bool divided = false;
  // Each try draws a new place and height. The centre is set half the height from the floor or the
  // ceiling, so the divider stands or hangs flush with no gap to shoot through there.
  for (int i = 0; i < 10 && !divided; ++i) {
    const double dx = Tidy(r.Uniform(-0.8, 0.8));
    const double h = TidySize(r.Uniform(5, 10));
    divided = r.Chance(0.6) ? b.Solid("wall", "divider", dx, kFloor + h / 2, 0.6, h)
                            : b.Solid("wall", "divider", dx, kCeiling - h / 2, 0.6, h);
  }
  if (!divided) b.Spoil();
  const double dir = side == 0 ? 1 : -1;
  // An optional ledge, 3 wide and flush with the far wall. Its result is ignored because the room
  // works without it.
  if (r.Chance(0.5)) b.Ledge(b.NewId("ledge"), dir > 0 ? kRight - 1.5 : kLeft + 1.5, r.Uniform(-3, 5), 3);
  // An empty plan means no floor row, so the enemies may go on any surface.
  return {};
}

// The total includes enemies that special pieces have already placed, so this only tops up. It
// gives up after six tries per enemy wanted, and may end with fewer.
void PlainEnemies(Builder& b, Random& r, EnemyPlan& plan, int total) {
  for (int i = 0; i < total * 6 && b.Enemies() < total; ++i) {
    const std::string id = b.NewId("enemy");
    // The row ends within half a unit of a wall, and the remaining enemies then go wherever there
    // is a surface. The position moves on even if an enemy was refused, so a blocked place is not
    // tried again.
    if (plan.floorRow && plan.x > kLeft + 0.5 && plan.x < kRight - 0.5) {
      b.Enemy(plan.x, kFloor, id);
      plan.x += plan.dir * r.Uniform(1.3, 2.2);
    } else {
      b.EnemyAnywhere(id, 2);
    }
  }
}

// The middle of an enemy the pick-ups and gates are put in front of: the latest special one (frozen,
// floating) when there is one, else any.
std::array<double, 2> Aim(Builder& b, Random& r, bool latest) {
  const auto& spots = b.EnemySpots();
  // With no enemy to aim at, a random point still gives the pick-up a line to lie on.
  if (spots.empty()) return {r.Uniform(-3, 3), r.Uniform(-6, 6)};
  const room::EnemySpot& spot = latest ? spots.back() : spots[std::size_t(r.Int(0, int(spots.size()) - 1))];
  return {spot.x, spot.top + 1};
}

bool PlaceCrate(Builder& b, Random& r) {
  for (int i = 0; i < 10; ++i) {
    const double x = r.Uniform(-3, 3), s = TidySize(r.Uniform(1.2, 2));
    if (!b.Solid("breakable", b.NewId("crate"), x, kFloor + s / 2, s, s)) continue;
    // The enemy rides the crate and drops with it.
    b.AddEnemy(Tidy(x), kFloor + s, b.NewId("on_crate"));
    // Claims the column above the crate, 1 wide and 2.8 high, so that later pieces keep out of the
    // rider's place.
    b.Take({Tidy(x) - 0.5, kFloor + s, Tidy(x) + 0.5, kFloor + s + 2.8});
    return true;
  }
  return false;
}

bool PlaceIce(Builder& b, Random& r, double t) {
  // The odds of a second frozen enemy grow from 0 at the start of the set to 0.3 at its end.
  const int frozen = 1 + (r.Chance(0.3 * t) ? 1 : 0);
  int made = 0;
  for (int i = 0; i < frozen; ++i) {
    const std::string id = b.NewId("frozen");
    const std::optional<room::EnemySpot> spot = b.EnemyAnywhere(id, 30, 0.6, 2.2);
    if (!spot) continue;
    // Shown once an ice lock freezes its enemy; struck then, it breaks and kills.
    b.Add({{"kind", "ice_block"},
           {"id", b.NewId("ice")},
           {"x", spot->x},
           {"y", Tidy(spot->top + 1.1)},
           {"FreezedEnemy", id}});
    ++made;
  }
  // One frozen enemy is enough. A second that finds no place does not fail the piece.
  return made > 0;
}

bool PlaceFan(Builder& b, Random& r) {
  for (int i = 0; i < 10; ++i) {
    const double x = r.Uniform(-2.5, 2.5), y = r.Uniform(-3, 4);
    // The rider's room is checked before the fan goes in, because a fan once placed is not taken
    // back on a failed try.
    if (!b.Free({Tidy(x) - 0.5, Tidy(y) + 0.25, Tidy(x) + 0.5, Tidy(y) + 3})) continue;
    if (!b.Solid("fan", b.NewId("fan"), x, y, 2.4, 0.5)) continue;
    // 0.25 is half the fan's height, so the rider stands on its top.
    b.AddEnemy(Tidy(x), Tidy(y) + 0.25, b.NewId("rider"));
    b.Take({Tidy(x) - 0.5, Tidy(y) + 0.25, Tidy(x) + 0.5, Tidy(y) + 3});
    return true;
  }
  return false;
}

bool PlaceDrum(Builder& b, Random& r) {
  for (int i = 0; i < 10; ++i) {
    // On a shelf between two enemies: one blast for both.
    const double x = Tidy(r.Uniform(-1.5, 1.5)), y = Tidy(r.Uniform(-4, 5));
    if (!b.Ledge(b.NewId("shelf"), x, y, 4)) continue;
    const double top = y + kLedgeThickness / 2;
    // The shelf is already in the room here, so a refused drum fails the piece. Another try would
    // leave an empty shelf behind.
    if (!b.Solid("drum", b.NewId("drum"), x, top + 0.7, 1, 1.4)) return false;
    // The enemies stand 1.4 either side of the drum, on a shelf that reaches 2 each way, so both
    // are clear of the drum and of the ends.
    b.Enemy(x - 1.4, top, b.NewId("west"));
    b.Enemy(x + 1.4, top, b.NewId("east"));
    return true;
  }
  return false;
}

bool PlaceSaw(Builder& b, Random& r) {
  for (int i = 0; i < 12; ++i) {
    const double x = Tidy(r.Uniform(-3.5, 3.5));
    // A square of 1.5 resting on the floor, which is why the saw's centre is 0.75 up.
    const Box box{x - 0.75, kFloor, x + 0.75, kFloor + 1.5};
    if (!b.Free(box)) continue;
    b.Take(box);
    b.Add({{"kind", "saw"}, {"id", b.NewId("saw")}, {"x", x}, {"y", kFloor + 0.75}});
    return true;
  }
  return false;
}

bool PlaceBalloons(Builder& b, Random& r, double t) {
  // The odds of a second floater run from 0.3 to 0.7 over the set. Both share the twenty tries
  // below.
  const int floaters = 1 + (r.Chance(0.3 + 0.4 * t) ? 1 : 0);
  int made = 0;
  for (int i = 0; i < 20 && made < floaters; ++i) {
    const double x = Tidy(r.Uniform(-3.8, 3.8)), y = Tidy(r.Uniform(-4, 2.5));
    // One column from the enemy's feet to above the balloons, whose centre is 3.3 up, so that
    // nothing is placed between them.
    const Box box{x - 0.9, y, x + 0.9, y + 4.6};
    if (!b.Free(box)) continue;
    b.Take(box);
    const std::string id = b.NewId("floater");
    b.AddEnemy(x, y, id);
    // This entry names the enemy by id. UnsupportedEnemies reads the link to excuse a floater from
    // needing ground, so both must carry the same id.
    b.Add({{"kind", "balloon"},
           {"id", b.NewId("balloons")},
           {"x", x},
           {"y", Tidy(y + 3.3)},
           {"enemy", id},
           {"balloons", r.Int(2, 3)}});
    ++made;
  }
  return made > 0;
}

bool PlaceRival(Builder& b, Random& r, double t) {
  // On the far wall from the player, higher up.
  const bool farRight = b.Pivot()[0] <= 0;
  for (int i = 0; i < 10; ++i) {
    const double y = Tidy(r.Uniform(0, 7.5));
    const double x = farRight ? 4 : -4;
    const Box box{farRight ? kRight - 2.2 : kLeft, y - 1.2, farRight ? kRight : kLeft + 2.2, y + 1.2};
    if (!b.Free(box)) continue;
    b.Take(box);
    const std::string id = b.NewId("rival");
    Json rival{{"kind", "ai_lancer"}, {"id", id}, {"x", x}, {"y", y}, {"rotation", farRight ? 90 : -90}};
    // Below 0.3 the rival is fixed without a draw, which covers levels 60 to 101 (41 / 138 is
    // 0.297). From 102 on it is left to chance.
    if (t < 0.3 || r.Chance(0.4)) rival["AiCanNotMove"] = true;
    b.Add(std::move(rival));
    // The trigger shares the rival's position and names it by id.
    b.Add({{"kind", "duel_trigger"}, {"x", x}, {"y", y}, {"ai", id}});
    b.Count(1);
    return true;
  }
  return false;
}

bool PlaceBlock(Builder& b, Random& r, const char* kind, bool latest) {
  return b.Between(kind, b.NewId("power"), Aim(b, r, latest), 1, 1) != nullptr;
}

bool PlaceTrunk(Builder& b, Random& r) {
  // The fire block near the lancer, the trunk further along the same line: it puts the fire out.
  for (int i = 0; i < 6; ++i) {
    const std::array<double, 2> target = Aim(b, r, false);
    // Distances are shares of the way to the target: the fire block lies between 0.15 and 0.5, the
    // trunk between 0.5 and 0.85. Both spots are found before either object is placed, so a failed
    // try leaves no lone fire block.
    const std::optional<Box> fire = b.Spot(target, 1, 1, 0.15, 0.5);
    if (!fire) continue;
    const std::optional<Box> trunk = b.Spot(target, 1, 3, 0.5, 0.85, fire);
    if (!trunk) continue;
    Json& block = b.Place("fire_block", "fire", *fire);
    block["haveDependentObject"] = true;
    // Must equal the id the trunk is placed under below.
    block["dependentObject"] = "trunk";
    b.Place("tree_trunk", "trunk", *trunk);
    b.Set("isTreeTrunkLevel", true);
    return true;
  }
  return false;
}

bool PlaceGate(Builder& b, Random& r) {
  const auto pivot = b.Pivot();
  // Out from the lancer's wall, square to the way it points.
  const bool sideWall = pivot[1] > kFloor;
  const double dir = pivot[0] < 0 ? 1 : -1;
  const double x = sideWall ? pivot[0] + dir * 3.2 : pivot[0];
  const double y = sideWall ? pivot[1] : kFloor + 3.2;
  // The size written below stays 2.6 by 0.3 and is turned by the rotation field, so the claimed
  // box has to be swapped by hand. There is one try only, as the place follows from the spawn.
  const Box box =
      sideWall ? Box{x - 0.2, y - 1.3, x + 0.2, y + 1.3} : Box{x - 1.3, y - 0.2, x + 1.3, y + 0.2};
  if (!b.Free(box)) return false;
  b.Take(box);
  Json gate{{"kind", "multiplier"}, {"id", "gate"}, {"x", Tidy(x)}, {"y", Tidy(y)}, {"size", {2.6, 0.3}}};
  if (sideWall) gate["rotation"] = 90;
  gate["multiplayerFactor"] = r.Int(2, 3);
  b.Add(std::move(gate));
  return true;
}

// Ambient objects that leave the shot alone (none has a body), each with its own look; some are wired
// to the level's moments by an event.
struct Decoration {
  const char* kind;
  double w, h;
};
// Build picks from this table by index, so its order and length decide which decoration a level
// gets.
constexpr std::array<Decoration, 11> kDecorations{{
    {"blinker", 1, 1},
    {"bubble", 1, 1},
    {"spinner", 1.4, 1.4},
    {"scroll_texture", 2.4, 0.3},
    {"spring", 1, 1},
    {"bubble_big", 1.4, 1.4},
    {"pop_up", 1, 1},
    {"flip", 1, 1},
    {"scroll_shader", 2.4, 0.3},
    {"auto_disable", 1, 1},
    {"step_sound", 1, 1},
}};

// An event from the first enemy's death, or from a landing in the floor when there is no enemy.
Json EventOn(const Builder& b, const char* target, const char* call) {
  Json event{{"kind", "event"}};
  if (b.EnemySpots().empty()) {
    event["when"] = "landed";
    event["source"] = "floor";
  } else {
    event["when"] = "death";
    event["source"] = b.EnemySpots().front().id;
  }
  event["target"] = target;
  event["call"] = call;
  return event;
}

void Decorate(Builder& b, Random& r, const Decoration& d) {
  // In free room where there is some, else under the floor, out of every shot.
  double x = Tidy(r.Uniform(-3.5, 3.5)), y = -10.5;
  // If all forty tries fail, the position under the floor stands. That place is not claimed, and
  // the level is not spoiled for a mere decoration.
  for (int i = 0; i < 40; ++i) {
    const double px = Tidy(r.Uniform(kLeft + d.w / 2, kRight - d.w / 2));
    const double py = Tidy(r.Uniform(kFloor + d.h / 2 + 0.2, kCeiling - d.h / 2 - 0.2));
    const Box box{px - d.w / 2, py - d.h / 2, px + d.w / 2, py + d.h / 2};
    if (!b.Free(box)) continue;
    b.Take(box);
    x = px;
    y = py;
    break;
  }
  const std::string kind = d.kind;
  const std::string id = b.NewId(kind);
  Json entry{{"kind", kind}, {"id", id}, {"x", x}, {"y", y}};
  // Only a size other than 1 by 1 is written out.
  if (d.w != 1 || d.h != 1) entry["size"] = {d.w, d.h};
  if (kind == "blinker") {
    entry["onTime"] = Tidy(r.Uniform(0.2, 0.6));
    entry["offTime"] = Tidy(r.Uniform(0.2, 0.9));
  } else if (kind == "spinner") {
    // Gives multiples of 15, from 60 to 180.
    entry["speed"] = r.Int(4, 12) * 15;
    entry["spinZ"] = true;
  } else if (kind == "scroll_texture" || kind == "scroll_shader") {
    entry["scrollSpeed"] = {Tidy(r.Uniform(0.2, 0.8)), 0};
  } else if (kind == "pop_up") {
    entry["liftAmount"] = Tidy(r.Uniform(0.3, 0.8));
  } else if (kind == "flip") {
    entry["withRotation"] = r.Chance(0.5);
  } else if (kind == "auto_disable") {
    entry["delay"] = r.Int(2, 6);
  } else if (kind == "step_sound") {
    entry["Soundclip"] = r.Chance(0.5) ? "WallHitSound" : "ClickSound";
  }
  b.Add(std::move(entry));
  // The wiring comes after the entry and refers to it by id. Kinds not named here stay without an
  // event.
  if (kind == "spinner") {
    Json event = EventOn(b, id.c_str(), "changeSpeed");
    event["argument"] = 1000;
    event["once"] = true;
    b.Add(std::move(event));
  } else if (kind == "spring") {
    b.Add(
        {{"kind", "event"}, {"when", "landed"}, {"source", "floor"}, {"target", id}, {"call", "PlaySpring"}});
  } else if (kind == "flip") {
    b.Add(EventOn(b, id.c_str(), "ChangeRotationFunc"));
  } else if (kind == "auto_disable") {
    b.Add(EventOn(b, id.c_str(), "HandleAction"));
  } else if (kind == "step_sound") {
    b.Add(
        {{"kind", "event"}, {"when", "landed"}, {"source", "floor"}, {"target", id}, {"call", "PlaySound"}});
  }
}

// The level made of `pieces`: its room, the objects that carry enemies, the plain enemies, then what
// goes on the way to them, then the decorations.
void Build(Builder& b, Random& r, int index, const std::vector<Piece>& pieces, int enemies) {
  const double t = Progress(index);
  // Only one room is built, and a mirror takes precedence over metal if both are present.
  EnemyPlan plan = Has(pieces, Piece::kMirror)  ? BounceRoom(b, r, "mirror")
                   : Has(pieces, Piece::kMetal) ? BounceRoom(b, r, "metal")
                                                : PlainRoom(b, r, enemies);
  int plain = enemies;
  bool placed = true;
  // A special enemy the pick-ups are aimed at (an ice lock at the ice block's enemy).
  bool latest = false;
  for (Piece piece : pieces) {
    switch (piece) {
      case Piece::kCrate:
        // The short circuit matters: once a piece has failed, the later ones are neither tried nor
        // draw random numbers, and the level is spoiled at the end.
        placed = placed && PlaceCrate(b, r);
        break;
      case Piece::kIce:
        placed = placed && PlaceIce(b, r, t);
        latest = true;
        break;
      case Piece::kFan:
        placed = placed && PlaceFan(b, r);
        break;
      case Piece::kDrum:
        placed = placed && PlaceDrum(b, r);
        break;
      case Piece::kSaw:
        placed = placed && PlaceSaw(b, r);
        break;
      case Piece::kBalloon:
        placed = placed && PlaceBalloons(b, r, t);
        latest = true;
        break;
      case Piece::kRival:
        placed = placed && PlaceRival(b, r, t);
        // The rival takes the place of one plain enemy. A level planned with one enemy may thus
        // have the rival alone.
        plain = std::max(0, plain - 1);
        break;
      // The remaining pieces shape the room, which is done, or need the enemies in place and wait
      // for the second pass.
      default:
        break;
    }
  }
  // The total never falls below what is already there. With three planned and a drum's two placed,
  // one is added; with one planned, none.
  PlainEnemies(b, r, plan, std::max(plain, b.Enemies()));
  // This pass has to follow the enemies, since pick-ups take their line from where the enemies
  // stand.
  for (Piece piece : pieces) {
    switch (piece) {
      case Piece::kFire:
        placed = placed && PlaceBlock(b, r, "fire_block", latest);
        break;
      case Piece::kElectric:
        placed = placed && PlaceBlock(b, r, "electric_block", latest);
        break;
      case Piece::kAimLock:
        placed = placed && PlaceBlock(b, r, "aimlock_block", latest);
        break;
      case Piece::kIceLock:
        placed = placed && PlaceBlock(b, r, "icelock_block", latest);
        break;
      case Piece::kTrunk:
        placed = placed && PlaceTrunk(b, r);
        break;
      case Piece::kGate:
        placed = placed && PlaceGate(b, r);
        break;
      default:
        break;
    }
  }
  // A level with nobody to hit is spoiled, unless it has a rival.
  if (!placed || (b.Enemies() == 0 && !Has(pieces, Piece::kRival))) b.Spoil();
  // One decoration by the index, so every one turns up all through the set, and now and then another.
  const Decoration& first = kDecorations[std::size_t(index) % kDecorations.size()];
  Decorate(b, r, first);
  if (r.Chance(0.35)) {
    const Decoration& second = kDecorations[std::size_t(r.Int(0, int(kDecorations.size()) - 1))];
    // Compares pointers, not text, which is enough because both rows come from the same table. A
    // repeat is dropped, not drawn again.
    if (second.kind != first.kind) Decorate(b, r, second);
  }
}

// What two layouts are compared by. A width and height of 0 mean that the object states no size.
struct Placed {
  std::string kind;
  double x, y, w, h, rotation;
};

// Keeps one entry per object in the same order. A level without an object array gives an empty
// list.
std::vector<Placed> Layout(const nlohmann::json& level) {
  std::vector<Placed> out;
  if (!level.contains("objects") || !level["objects"].is_array()) return out;
  for (const auto& e : level["objects"]) {
    Placed p{e.value("kind", ""), e.value("x", 0.0), e.value("y", 0.0), 0, 0, e.value("rotation", 0.0)};
    if (e.contains("size") && e["size"].is_array() && e["size"].size() >= 2) {
      p.w = e["size"][0].get<double>();
      p.h = e["size"][1].get<double>();
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Tolerances are inclusive: two crates at x 1.0 and 1.5 still match, at 1.0 and 1.6 they do not. A
// missing size counts as 0, so it does not match a stated 2.4.
bool Near(const Placed& a, const Placed& b) {
  constexpr double kTolerance = 0.5;
  return a.kind == b.kind && std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance &&
         std::abs(a.w - b.w) <= kTolerance && std::abs(a.h - b.h) <= kTolerance &&
         std::abs(a.rotation - b.rotation) <= 1;
}

// Every object of `a` has its own partner in `b`.
bool Covers(const std::vector<Placed>& a, const std::vector<Placed>& b) {
  // A partner is used up once taken, so two walls close together cannot both be matched to a
  // single wall.
  std::vector<bool> used(b.size(), false);
  for (const Placed& p : a) {
    bool found = false;
    for (std::size_t i = 0; i < b.size() && !found; ++i) {
      if (!used[i] && Near(p, b[i])) used[i] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

// Arrays are written here for the space after each comma, as in [2.6, 0.3], and may be nested.
// Other values take the library's compact form.
void WriteValue(std::ostringstream& out, const Json& value) {
  if (value.is_array()) {
    out << "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out << ", ";
      WriteValue(out, value[i]);
    }
    out << "]";
  } else {
    out << value.dump();
  }
}

void WriteEntry(std::ostringstream& out, const Json& entry) {
  out << "{";
  bool first = true;
  for (const auto& [key, value] : entry.items()) {
    // The key passes through the JSON library so that it is quoted and escaped.
    out << (first ? "" : ", ") << Json(key).dump() << ": ";
    WriteValue(out, value);
    first = false;
  }
  out << "}";
}

}  // namespace

const char* FamilyName(LevelFamily family) {
  for (const FamilyRow& row : kFamilies)
    if (row.family == family) return row.name;
  // Twists have no row in the table, so they end up here.
  return "twist";
}

LevelFamily ScheduledFamily(int index) {
  if (FindTwist(index)) return LevelFamily::kTwist;
  // The place among the indices that are not twists, from the first generated one.
  const int offset = std::max(0, index - kFirstGenerated);
  // Takes off the twists passed so far, so the rotation runs on across them. Index 69 has offset 9
  // and place 9 - 1 = 8, the drum; 71 has offset 11 and place 11 - 2 = 9, the gate. After fifteen
  // places it starts again, at index 77. Indices below 60 get place 0.
  const int place = offset - (offset + 9) / 10;
  return kFamilies[std::size_t(std::max(0, place)) % kFamilies.size()].family;
}

Twist TwistAt(int index) {
  const TwistRow* row = FindTwist(index);
  // An index without a twist gives a default-made result, not an error.
  if (!row) return {};
  return {row->name, row->kinds};
}

GeneratedLevel GenerateLevel(int index, std::uint64_t seed) {
  // The same seed and index give the same starting state, while neighbouring indices start far
  // apart. The products may wrap, which is well defined for unsigned numbers.
  Random random(seed * 0x100000001B3ull ^ std::uint64_t(index) * 0x9E3779B97F4A7C15ull);
  // Throws the first number away. Removing this would shift every later draw and so change the
  // levels.
  random.Next();
  const double t = Progress(index);
  GeneratedLevel out;
  out.family = ScheduledFamily(index);
  std::vector<Piece> pieces;
  if (const TwistRow* twist = FindTwist(index)) {
    pieces = twist->pieces;
  } else {
    for (const FamilyRow& row : kFamilies)
      if (row.family == out.family) pieces = {row.piece};
  }
  // The upper limit rises with progress: two enemies at index 60, three at 129 (int(1.25) is 1)
  // and four at 198. The lower limit stays one.
  const int enemies = std::clamp(1 + random.Int(0, 1 + int(t * 2.5)), 1, 4);
  Builder builder(index, random);
  Build(builder, random, index, pieces, enemies);
  // A spoiled level is still returned, so the caller has to look at this flag, and may try another
  // seed.
  out.complete = !builder.Spoiled();
  out.level = builder.Finish();
  return out;
}

// The band is always 3 wide and slides upwards: 2.5 to 5.5 at index 60, 3.75 to 6.75 at 129 and 5
// to 8 at 198.
HardnessBand HardnessBandAt(int index) {
  const double lower = 2.5 + 2.5 * Progress(index);
  return {lower, lower + 3};
}

std::vector<std::string> GameplayKinds(const nlohmann::json& level) {
  // Holds the room's own parts, the wiring and every kind in the decoration table. A new
  // decoration has to be added here too, or it will be reported as gameplay.
  static const std::set<std::string> kLeftOut{
      "wall",          "enemy",  "spawn",      "camera",       "tutorial",  "event",
      "blinker",       "bubble", "bubble_big", "spinner",      "spring",    "scroll_texture",
      "scroll_shader", "pop_up", "flip",       "auto_disable", "step_sound"};
  // The set drops repeats and sorts, so two levels can be compared by their lists.
  std::set<std::string> kinds;
  for (const auto& e : level.value("objects", nlohmann::json::array())) {
    const std::string kind = e.value("kind", "");
    if (!kind.empty() && !kLeftOut.count(kind)) kinds.insert(kind);
  }
  return {kinds.begin(), kinds.end()};
}

std::string LevelText(const nlohmann::ordered_json& level) {
  std::ostringstream out;
  out << "{\n";
  for (const auto& [key, value] : level.items()) {
    // The objects are held back to come last, one to a line. That is why every line written in
    // this loop can end in a comma.
    if (key == "objects") continue;
    out << "  " << Json(key).dump() << ": " << value.dump() << ",\n";
  }
  out << "  \"objects\": [\n";
  // The conditional yields a temporary, which the reference keeps alive until the function
  // returns. A level without objects prints an empty list.
  const Json& objects = level.contains("objects") ? level["objects"] : Json::array();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    out << "    ";
    WriteEntry(out, objects[i]);
    out << (i + 1 < objects.size() ? ",\n" : "\n");
  }
  out << "  ]\n}\n";
  return out.str();
}

bool SameLayout(const nlohmann::json& a, const nlohmann::json& b) {
  const std::vector<Placed> la = Layout(a), lb = Layout(b);
  // With equal counts and one partner each, no object of either level is left over.
  return la.size() == lb.size() && Covers(la, lb) && Covers(lb, la);
}

std::vector<std::string> UnsupportedEnemies(const nlohmann::json& level) {
  const std::vector<Placed> placed = Layout(level);
  // Gathered in a pass of its own because a balloon may be listed after the enemy it carries.
  std::vector<std::string> carried;
  for (const auto& e : level.value("objects", nlohmann::json::array())) {
    if (e.value("kind", "") == "balloon" && e.contains("enemy"))
      carried.push_back(e["enemy"].get<std::string>());
  }
  std::vector<std::string> out;
  const auto& objects = level.value("objects", nlohmann::json::array());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& e = objects[i];
    if (e.value("kind", "") != "enemy") continue;
    const std::string id = e.value("id", "");
    if (!id.empty() && std::find(carried.begin(), carried.end(), id) != carried.end()) continue;
    const double x = e.value("x", 0.0), y = e.value("y", 0.0);
    const bool stands = std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
      static constexpr std::array<const char*, 6> kSolid{"wall",      "mirror", "metal",
                                                         "breakable", "drum",   "fan"};
      if (std::find_if(kSolid.begin(), kSolid.end(), [&](const char* k) { return p.kind == k; }) ==
          kSolid.end())
        return false;
      // Default sizes of the solids that are placed without one.
      double w = p.w > 0 ? p.w : p.kind == "fan" ? 2 : 1;
      double h = p.h > 0 ? p.h : p.kind == "fan" ? 0.5 : p.kind == "drum" ? 1.4 : 1;
      // The remainder lies between -90 and 90, so a solid turned by 90 or 270 counts as lying on
      // its side and swaps its sides, while one turned by 180 does not. Angles between are taken
      // as the nearer of the two.
      if (std::abs(std::remainder(p.rotation, 180.0)) > 45) std::swap(w, h);
      // The enemy's y is its feet. A wall at y 1 with height 0.5 has its top at 1.25 and holds
      // feet less than 0.15 above or below that. Sideways, 0.2 beyond either end still counts.
      return std::abs(p.y + h / 2 - y) < 0.15 && x >= p.x - w / 2 - 0.2 && x <= p.x + w / 2 + 0.2;
    });
    // An enemy without an id is named by its position in the list, as in #3.
    if (!stands) out.push_back(id.empty() ? "#" + std::to_string(i) : id);
  }
  return out;
}

}  // namespace lancer::tools
