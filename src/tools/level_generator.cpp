#include "tools/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace lancer::tools {
namespace {

using Json = nlohmann::ordered_json;

// The room every generated level is built in: the inner faces of its four walls.
constexpr double kLeft = -5, kRight = 5, kFloor = -8.5, kCeiling = 9.5;
constexpr double kEnemyWidth = 1, kEnemyHeight = 2;
constexpr double kLedgeThickness = 0.6;

constexpr std::array<const char*, 5> kThemes{"White", "Blue", "Green", "Purple", "Yellow"};
// Enemy colours that go with each theme, in kThemes' order.
constexpr std::array<std::array<const char*, 2>, 5> kThemeColours{
    {{"None", "Red"}, {"Cyan", "Blue"}, {"Green", "Teal"}, {"Purple", "Magenda"}, {"Yellow", "Orange"}}};

// SplitMix64: the same numbers from the same seed with every compiler and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) * 0x1.0p-53; }
  int Int(int lo, int hiInclusive) { return lo + int(Next() % std::uint64_t(hiInclusive - lo + 1)); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  std::uint64_t state_;
};

// Positions are kept on a tenth of a unit, as a designer types them.
double Tidy(double v) {
  return std::round(v * 10) / 10;
}

struct Box {
  double x0, y0, x1, y1;
  bool Overlaps(const Box& o, double margin = 0) const {
    return x0 < o.x1 + margin && o.x0 < x1 + margin && y0 < o.y1 + margin && o.y0 < y1 + margin;
  }
};

// A level under construction: its entries and the room its objects take up.
class Builder {
 public:
  Builder(int index, Random& random) : index_(index), random_(random) {
    level_["EnemyCounter"] = 0;
    level_["bgChange"] = kThemes[std::size_t(index % 5)];
    level_["objects"] = Json::array();
  }

  Json& Add(Json entry) {
    level_["objects"].push_back(std::move(entry));
    return level_["objects"].back();
  }
  bool Free(const Box& box) const {
    constexpr double kSlack = 0.01;  // rounding
    if (box.x0 < kLeft - kSlack || box.x1 > kRight + kSlack || box.y0 < kFloor - kSlack ||
        box.y1 > kCeiling + kSlack)
      return false;
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.Overlaps(box); });
  }
  void Take(const Box& box) { taken_.push_back(box); }

  // The four walls; `sideKinds` turn the left or right wall (or ceiling) into mirror or metal.
  void Room(const char* leftKind = "wall", const char* rightKind = "wall", const char* ceilingKind = "wall") {
    Add({{"kind", "wall"}, {"id", "floor"}, {"x", 0}, {"y", -9}, {"size", {10, 1}}});
    Add({{"kind", ceilingKind}, {"id", "ceiling"}, {"x", 0}, {"y", 10}, {"size", {10, 1}}});
    Add({{"kind", leftKind}, {"id", "left"}, {"x", -5.5}, {"y", 0.5}, {"size", {1, 20}}});
    Add({{"kind", rightKind}, {"id", "right"}, {"x", 5.5}, {"y", 0.5}, {"size", {1, 20}}});
  }

  // A solid box; false (nothing added) when its place is taken.
  bool Solid(const char* kind, const std::string& id, double x, double y, double w, double h) {
    // Sizes on a fifth, so that half a size is on the tenth of the positions and flush fits stay flush.
    w = std::round(w * 5) / 5;
    h = std::round(h * 5) / 5;
    x = Tidy(x);
    y = Tidy(y);
    const Box box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    if (!Free(box)) return false;
    Take(box);
    Add({{"kind", kind}, {"id", id}, {"x", x}, {"y", y}, {"size", {w, h}}});
    surfaces_.push_back({box.x0, box.x1, box.y1});
    return true;
  }
  // A ledge reaching out from the left or right wall, or standing free.
  // Ledges keep a lancer's or enemy's height clear of each other, so no space between them is too tight.
  bool Ledge(const std::string& id, double x, double y, double w) {
    w = std::round(w * 5) / 5;
    const double cx = Tidy(x), cy = Tidy(y);
    const Box clear{cx - w / 2, cy - 2.2, cx + w / 2, cy + 2.2};
    if (std::any_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.Overlaps(clear); }))
      return false;
    return Solid("wall", id, x, y, w, kLedgeThickness);
  }

  // An enemy standing at `x` on the surface whose top is `top`; false when there is no room.
  bool Enemy(double x, double top, const std::string& id) {
    x = Tidy(x);
    top = std::round(top * 100) / 100;
    const Box box{x - kEnemyWidth / 2, top, x + kEnemyWidth / 2, top + kEnemyHeight};
    // Headroom above, so a ledge never sits on an enemy's hat.
    if (!Free({box.x0, box.y0, box.x1, box.y1 + 0.8})) return false;
    Take(box);
    Json& e = Add({{"kind", "enemy"}, {"id", id}, {"x", x}, {"y", top}});
    const auto& colours = kThemeColours[std::size_t(index_ % 5)];
    const char* colour = colours[std::size_t(random_.Int(0, 1))];
    if (std::string(colour) != "None") e["customColorChange"] = colour;
    ++enemies_;
    return true;
  }
  // An enemy somewhere on a random known surface (the floor included).
  bool EnemyAnywhere(const std::string& id, int tries = 30) {
    for (int i = 0; i < tries; ++i) {
      const Surface s = i % 4 == 3 || surfaces_.empty()
                            ? Surface{kLeft, kRight, kFloor}
                            : surfaces_[std::size_t(random_.Int(0, int(surfaces_.size()) - 1))];
      if (s.x1 - s.x0 < kEnemyWidth) continue;
      if (Enemy(random_.Uniform(s.x0 + 0.5, s.x1 - 0.5), s.top, id)) return true;
    }
    return false;
  }

  // The player's lancer on the left wall, the right wall or the floor; its swing keeps clear room.
  void Spawn(int side, double along) {
    if (side == 0) {
      const double y = Tidy(along);
      Add({{"kind", "spawn"}, {"x", -4}, {"y", y}, {"rotation", -90}});
      Take({kLeft, y - 2.3, kLeft + 2.4, y + 2.3});
      pivot_ = {kLeft, y};
    } else if (side == 1) {
      const double y = Tidy(along);
      Add({{"kind", "spawn"}, {"x", 4}, {"y", y}, {"rotation", 90}});
      Take({kRight - 2.4, y - 2.3, kRight, y + 2.3});
      pivot_ = {kRight, y};
    } else {
      const double x = Tidy(along);
      Add({{"kind", "spawn"}, {"x", x}, {"y", -7.5}});
      Take({x - 2.3, kFloor, x + 2.3, kFloor + 2.4});
      pivot_ = {x, kFloor};
    }
  }

  // A pick-up or gate of `kind` at a point between the lancer and (x, y); false when there is no room.
  bool Between(const char* kind, const std::string& id, double x, double y, double w, double h) {
    for (int i = 0; i < 12; ++i) {
      const double f = random_.Uniform(0.4, 0.7);
      const double px = Tidy(pivot_[0] + (x - pivot_[0]) * f), py = Tidy(pivot_[1] + (y - pivot_[1]) * f);
      const Box box{px - w / 2, py - h / 2, px + w / 2, py + h / 2};
      if (!Free(box)) continue;
      Take(box);
      Add({{"kind", kind}, {"id", id}, {"x", px}, {"y", py}});
      return true;
    }
    return false;
  }

  // The family's main feature found no room: the candidate is not worth solving.
  void Spoil() { spoiled_ = true; }
  bool Spoiled() const { return spoiled_; }
  int Enemies() const { return enemies_; }
  // "ledge0", "ledge1", ...: a fresh id per stem.
  std::string NewId(const std::string& stem) { return stem + std::to_string(ids_[stem]++); }
  void Count(int more) { counted_ += more; }
  std::array<double, 2> Pivot() const { return pivot_; }
  Json Finish() {
    level_["EnemyCounter"] = enemies_ + counted_;
    return std::move(level_);
  }

 private:
  struct Surface {
    double x0, x1, top;
  };
  int index_;
  Random& random_;
  Json level_;
  std::vector<Box> taken_;
  std::vector<Surface> surfaces_;
  std::array<double, 2> pivot_{0, 0};
  int enemies_ = 0;
  int counted_ = 0;
  bool spoiled_ = false;
  std::map<std::string, int> ids_;
};

// How far into the generated set `index` lies, 0 to 1.
double Progress(int index) {
  return std::clamp((index - 50) / 148.0, 0.0, 1.0);
}

// A random spawn: side walls mostly, the floor now and then.
void RandomSpawn(Builder& b, Random& r, int side = -1) {
  if (side < 0) side = r.Int(0, 2);
  if (side == 2) {
    b.Spawn(2, r.Uniform(-3, 3));
  } else {
    b.Spawn(side, r.Uniform(-6, 6));
  }
}

void Ledges(Builder& b, Random& r, int count) {
  for (int i = 0, made = 0; i < count * 6 && made < count; ++i) {
    const double w = std::round(r.Uniform(2, 3.6) * 5) / 5;
    const int anchor = r.Int(0, 2);  // 0 left wall, 1 right wall, 2 free
    const double x = anchor == 0 ? kLeft + w / 2 : anchor == 1 ? kRight - w / 2 : r.Uniform(-2.5, 2.5);
    if (b.Ledge(b.NewId("ledge"), x, r.Uniform(-5.5, 6.5), w)) ++made;
  }
}

void Enemies(Builder& b, int count) {
  for (int i = 0; i < count; ++i) b.EnemyAnywhere(b.NewId("enemy"));
}

void MakeRow(Builder& b, Random& r, int enemies) {
  b.Room();
  const bool onFloor = r.Chance(0.5);
  const int side = r.Int(0, 1);
  double top = kFloor;
  if (onFloor) {
    b.Spawn(side, r.Uniform(-7, -3));
  } else {
    const double y = r.Uniform(-3, 5);
    const double w = std::round(r.Uniform(5, 7) * 5) / 5;
    b.Spawn(side, y + r.Uniform(-1, 1.5));
    const double x = side == 0 ? kRight - w / 2 : kLeft + w / 2;
    if (!b.Ledge("shelf", x, y - r.Uniform(1.5, 3), w)) b.Spoil();
  }
  // The row starts at the far end and comes towards the lancer.
  const double dir = side == 0 ? -1 : 1;
  double x = side == 0 ? kRight - 0.7 : kLeft + 0.7;
  for (int i = 0, placed = 0; i < enemies * 4 && placed < enemies; ++i) {
    if (!onFloor) {
      // Enemies stand on whatever surface is under them; EnemyAnywhere knows the shelf.
      if (b.EnemyAnywhere(b.NewId("enemy"), 1)) ++placed;
      continue;
    }
    if (b.Enemy(x, top, b.NewId("enemy"))) ++placed;
    x += dir * r.Uniform(1.3, 2.2);
  }
}

void MakeLedges(Builder& b, Random& r, int enemies) {
  b.Room();
  RandomSpawn(b, r);
  Ledges(b, r, std::max(1, enemies - r.Int(0, 1)) + 1);
  Enemies(b, enemies);
}

void MakeBounce(Builder& b, Random& r, int enemies, double t) {
  const char* bounce = r.Chance(0.3 + 0.5 * t) ? "metal" : "mirror";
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
  // A divider up from the floor, or down from the ceiling, between the lancer and its enemies.
  bool divided = false;
  for (int i = 0; i < 10 && !divided; ++i) {
    const double dx = Tidy(r.Uniform(-0.8, 0.8));
    const double h = std::round(r.Uniform(5, 10) * 5) / 5;
    divided = r.Chance(0.6) ? b.Solid("wall", "divider", dx, kFloor + h / 2, 0.6, h)
                            : b.Solid("wall", "divider", dx, kCeiling - h / 2, 0.6, h);
  }
  if (!divided) b.Spoil();
  const double dir = side == 0 ? 1 : -1;
  if (r.Chance(0.5)) b.Ledge(b.NewId("ledge"), dir > 0 ? kRight - 1.5 : kLeft + 1.5, r.Uniform(-3, 5), 3);
  for (int i = 0, placed = 0; i < 40 && placed < enemies; ++i) {
    if (b.EnemyAnywhere(b.NewId("enemy"), 1)) ++placed;
  }
}

void MakePower(Builder& b, Random& r, int enemies) {
  MakeLedges(b, r, enemies);
  static constexpr std::array<const char*, 4> kBlocks{"fire_block", "electric_block", "aimlock_block",
                                                      "icelock_block"};
  const char* block = kBlocks[std::size_t(r.Int(0, 3))];
  // Aimed at the middle of the room's far half, where the enemies mostly are.
  if (!b.Between(block, "power", r.Uniform(-3, 3), r.Uniform(-6, 6), 1, 1)) b.Spoil();
}

void MakeHazard(Builder& b, Random& r, int enemies) {
  b.Room();
  RandomSpawn(b, r);
  switch (r.Int(0, 3)) {
    case 0: {  // a drum on a shelf between two enemies
      const double x = r.Uniform(-1.5, 1.5), y = r.Uniform(-4, 5);
      if (b.Ledge("shelf", x, y, 4)) {
        const double top = Tidy(y) + kLedgeThickness / 2;
        b.Solid("drum", "drum", x, top + 0.7, 1, 1.4);
        b.Enemy(x - 1.4, top, "west");
        b.Enemy(x + 1.4, top, "east");
      }
      break;
    }
    case 1: {  // a saw standing on the floor or a ledge near an enemy
      Ledges(b, r, 2);
      b.EnemyAnywhere(b.NewId("enemy"));
      const double x = Tidy(r.Uniform(-3, 3));
      const Box box{x - 0.75, kFloor, x + 0.75, kFloor + 1.5};
      if (b.Free(box)) {
        b.Take(box);
        b.Add({{"kind", "saw"}, {"id", "saw"}, {"x", x}, {"y", kFloor + 0.75}});
      }
      break;
    }
    case 2: {  // an enemy on a crate on the floor
      const double x = r.Uniform(-3, 3), s = Tidy(r.Uniform(1.2, 2));
      if (b.Solid("breakable", "crate", x, kFloor + s / 2, s, s)) b.Enemy(x, kFloor + s, "on_crate");
      break;
    }
    default: {  // an enemy riding a fan in the air
      const double x = r.Uniform(-2.5, 2.5), y = r.Uniform(-3, 4);
      if (b.Solid("fan", "fan", x, y, 2.4, 0.5)) b.Enemy(x, Tidy(y) + 0.25, "rider");
      break;
    }
  }
  Ledges(b, r, 1);
  for (int i = b.Enemies(); i < enemies; ++i) b.EnemyAnywhere(b.NewId("enemy"));
}

void MakeGate(Builder& b, Random& r, int enemies) {
  b.Room();
  RandomSpawn(b, r);
  Ledges(b, r, enemies);
  Enemies(b, std::max(2, enemies));
  const auto pivot = b.Pivot();
  // Out from the lancer's wall, square to the way it points.
  const bool sideWall = pivot[1] > kFloor;
  const double dir = pivot[0] < 0 ? 1 : -1;
  const double x = sideWall ? pivot[0] + dir * 3.2 : pivot[0];
  const double y = sideWall ? pivot[1] : kFloor + 3.2;
  const Box box =
      sideWall ? Box{x - 0.2, y - 1.3, x + 0.2, y + 1.3} : Box{x - 1.3, y - 0.2, x + 1.3, y + 0.2};
  if (b.Free(box)) {
    b.Take(box);
    Json gate{{"kind", "multiplier"}, {"id", "gate"}, {"x", Tidy(x)}, {"y", Tidy(y)}, {"size", {2.6, 0.3}}};
    if (sideWall) gate["rotation"] = 90;
    gate["multiplayerFactor"] = r.Int(2, 3);
    b.Add(std::move(gate));
  } else {
    b.Spoil();
  }
}

void MakeDuel(Builder& b, Random& r, int enemies, double t) {
  b.Room();
  const int side = r.Int(0, 1);
  b.Spawn(side, r.Uniform(-6, 0));
  Ledges(b, r, 2);
  const int rivals = t > 0.5 && r.Chance(0.5) ? 2 : 1;
  int placed = 0;
  for (int i = 0; i < rivals; ++i) {
    // On the far wall, higher up than the player.
    const double y = Tidy(r.Uniform(0, 7.5));
    const double x = side == 0 ? 4 : -4;
    const Box box{side == 0 ? kRight - 2.2 : kLeft, y - 1.2, side == 0 ? kRight : kLeft + 2.2, y + 1.2};
    if (!b.Free(box)) continue;
    b.Take(box);
    const std::string id = b.NewId("rival");
    Json rival{{"kind", "ai_lancer"}, {"id", id}, {"x", x}, {"y", y}, {"rotation", side == 0 ? 90 : -90}};
    if (t < 0.3 || r.Chance(0.4)) rival["AiCanNotMove"] = true;
    b.Add(std::move(rival));
    b.Add({{"kind", "duel_trigger"}, {"x", x}, {"y", y}, {"ai", id}});
    b.Count(1);
    ++placed;
  }
  if (placed == 0) b.Spoil();
  for (int i = 0; i < enemies - rivals; ++i) b.EnemyAnywhere(b.NewId("enemy"));
}

LevelFamily PickFamily(Random& r, double t) {
  // Plain families fade as the set goes on; bounces, hazards and duels take their place.
  const std::array<double, 7> weights{1.5 - t,       1.5 - 0.5 * t, 0.6 + 1.2 * t, 1.0,
                                      1.0 + 0.5 * t, 0.6,           0.5 + 0.5 * t};
  double total = 0;
  for (double w : weights) total += w;
  double pick = r.Uniform(0, total);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (pick < weights[i]) return LevelFamily(i);
    pick -= weights[i];
  }
  return LevelFamily::kDuel;
}

struct Placed {
  std::string kind;
  double x, y, w, h, rotation;
};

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

bool Near(const Placed& a, const Placed& b) {
  constexpr double kTolerance = 0.5;
  return a.kind == b.kind && std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance &&
         std::abs(a.w - b.w) <= kTolerance && std::abs(a.h - b.h) <= kTolerance &&
         std::abs(a.rotation - b.rotation) <= 1;
}

// Every object of `a` has its own partner in `b`.
bool Covers(const std::vector<Placed>& a, const std::vector<Placed>& b) {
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
    out << (first ? "" : ", ") << Json(key).dump() << ": ";
    WriteValue(out, value);
    first = false;
  }
  out << "}";
}

}  // namespace

const char* FamilyName(LevelFamily family) {
  switch (family) {
    case LevelFamily::kRow:
      return "row";
    case LevelFamily::kLedges:
      return "ledges";
    case LevelFamily::kBounce:
      return "bounce";
    case LevelFamily::kPower:
      return "power";
    case LevelFamily::kHazard:
      return "hazard";
    case LevelFamily::kGate:
      return "gate";
    case LevelFamily::kDuel:
      return "duel";
  }
  return "row";
}

GeneratedLevel GenerateLevel(int index, std::uint64_t seed) {
  Random random(seed * 0x100000001B3ull ^ std::uint64_t(index) * 0x9E3779B97F4A7C15ull);
  random.Next();
  const double t = Progress(index);
  GeneratedLevel out;
  out.family = PickFamily(random, t);
  const int enemies = std::clamp(1 + random.Int(0, 1 + int(t * 2.5)), 1, 4);
  Builder builder(index, random);
  switch (out.family) {
    case LevelFamily::kRow:
      MakeRow(builder, random, std::max(2, enemies));
      break;
    case LevelFamily::kLedges:
      MakeLedges(builder, random, enemies);
      break;
    case LevelFamily::kBounce:
      MakeBounce(builder, random, std::min(enemies, 2), t);
      break;
    case LevelFamily::kPower:
      MakePower(builder, random, enemies);
      break;
    case LevelFamily::kHazard:
      MakeHazard(builder, random, enemies);
      break;
    case LevelFamily::kGate:
      MakeGate(builder, random, enemies + 1);
      break;
    case LevelFamily::kDuel:
      MakeDuel(builder, random, enemies, t);
      break;
  }
  out.complete = !builder.Spoiled();
  out.level = builder.Finish();
  return out;
}

double MaxWinningShare(int index) {
  // The second half is held to precise shots, so the set keeps getting harder to its end.
  constexpr int kSecondHalf = 120;
  if (index < kSecondHalf) return 0.45 - 0.33 * Progress(index);
  return 0.12 - 0.07 * std::clamp((index - kSecondHalf) / 78.0, 0.0, 1.0);
}

std::string LevelText(const nlohmann::ordered_json& level) {
  std::ostringstream out;
  out << "{\n";
  for (const auto& [key, value] : level.items()) {
    if (key == "objects") continue;
    out << "  " << Json(key).dump() << ": " << value.dump() << ",\n";
  }
  out << "  \"objects\": [\n";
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
  return la.size() == lb.size() && Covers(la, lb) && Covers(lb, la);
}

std::vector<std::string> UnsupportedEnemies(const nlohmann::json& level) {
  const std::vector<Placed> placed = Layout(level);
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
      if (std::abs(std::remainder(p.rotation, 180.0)) > 45) std::swap(w, h);
      return std::abs(p.y + h / 2 - y) < 0.15 && x >= p.x - w / 2 - 0.2 && x <= p.x + w / 2 + 0.2;
    });
    if (!stands) out.push_back(id.empty() ? "#" + std::to_string(i) : id);
  }
  return out;
}

}  // namespace lancer::tools
