#pragma once
// The generator's room under construction: the entries of a level in the standard walled room and the
// space they take up, so that nothing is placed into anything else. Used by level_generator.cpp only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/level_kinds.h"

namespace lancer::tools::room {

using Json = nlohmann::ordered_json;

// The room every generated level is built in: the inner faces of its four walls.
inline constexpr double kLeft = -5, kRight = 5, kFloor = -8.5, kCeiling = 9.5;
inline constexpr double kEnemyWidth = 1, kEnemyHeight = 2;
inline constexpr double kLedgeThickness = 0.6;

// Enemy colours that go with each theme, in content::BgChangeNames' order.
inline constexpr std::array<std::array<const char*, 2>, 5> kThemeColours{
    {{"None", "Red"}, {"Cyan", "Blue"}, {"Green", "Teal"}, {"Purple", "Magenda"}, {"Yellow", "Orange"}}};

/// SplitMix64: the same numbers from the same seed with every compiler and standard library.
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

/// Positions are kept on a tenth of a unit, as a designer types them.
inline double Tidy(double v) {
  return std::round(v * 10) / 10;
}
/// Sizes on a fifth, so that half a size is on the tenth of the positions and flush fits stay flush.
inline double TidySize(double v) {
  return std::round(v * 5) / 5;
}

struct Box {
  double x0, y0, x1, y1;
  bool Overlaps(const Box& o, double margin = 0) const {
    return x0 < o.x1 + margin && o.x0 < x1 + margin && y0 < o.y1 + margin && o.y0 < y1 + margin;
  }
};

/// Where an enemy stands: its id and its feet.
struct EnemySpot {
  std::string id;
  double x, top;
};

/// A level under construction: its entries and the room its objects take up.
class Builder {
 public:
  Builder(int index, Random& random) : index_(index), random_(random) {
    level_["EnemyCounter"] = 0;
    level_["bgChange"] = std::string(content::BgChangeNames()[std::size_t(index % 5)]);
    level_["objects"] = Json::array();
  }

  Json& Add(Json entry) {
    level_["objects"].push_back(std::move(entry));
    return level_["objects"].back();
  }
  void Set(const char* key, Json value) { level_[key] = std::move(value); }

  bool Free(const Box& box) const {
    constexpr double kSlack = 0.01;  // rounding
    if (box.x0 < kLeft - kSlack || box.x1 > kRight + kSlack || box.y0 < kFloor - kSlack ||
        box.y1 > kCeiling + kSlack)
      return false;
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.Overlaps(box); });
  }
  void Take(const Box& box) { taken_.push_back(box); }

  /// The four walls; the kinds turn the left or right wall, or the ceiling, into mirror or metal.
  void Room(const char* leftKind = "wall", const char* rightKind = "wall", const char* ceilingKind = "wall") {
    Add({{"kind", "wall"}, {"id", "floor"}, {"x", 0}, {"y", -9}, {"size", {10, 1}}});
    Add({{"kind", ceilingKind}, {"id", "ceiling"}, {"x", 0}, {"y", 10}, {"size", {10, 1}}});
    Add({{"kind", leftKind}, {"id", "left"}, {"x", -5.5}, {"y", 0.5}, {"size", {1, 20}}});
    Add({{"kind", rightKind}, {"id", "right"}, {"x", 5.5}, {"y", 0.5}, {"size", {1, 20}}});
  }

  /// A solid box; false (nothing added) when its place is taken.
  bool Solid(const char* kind, const std::string& id, double x, double y, double w, double h) {
    w = TidySize(w);
    h = TidySize(h);
    x = Tidy(x);
    y = Tidy(y);
    const Box box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    if (!Free(box)) return false;
    Take(box);
    Add({{"kind", kind}, {"id", id}, {"x", x}, {"y", y}, {"size", {w, h}}});
    surfaces_.push_back({box.x0, box.x1, box.y1});
    return true;
  }
  /// A ledge reaching out from the left or right wall, or standing free. Ledges keep a lancer's or
  /// enemy's height clear of each other, so no space between them is too tight.
  bool Ledge(const std::string& id, double x, double y, double w) {
    w = TidySize(w);
    const double cx = Tidy(x), cy = Tidy(y);
    const Box clear{cx - w / 2, cy - 2.2, cx + w / 2, cy + 2.2};
    if (std::any_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.Overlaps(clear); }))
      return false;
    return Solid("wall", id, x, y, w, kLedgeThickness);
  }

  /// An enemy standing at `x` on the surface whose top is `top`, keeping `halfWidth` and `height` clear
  /// (wider for an ice block round it); false when there is no room.
  bool Enemy(double x, double top, const std::string& id, double halfWidth = kEnemyWidth / 2,
             double height = kEnemyHeight) {
    x = Tidy(x);
    top = std::round(top * 100) / 100;
    const Box box{x - halfWidth, top, x + halfWidth, top + height};
    // Headroom above, so a ledge never sits on an enemy's hat.
    if (!Free({box.x0, box.y0, box.x1, box.y1 + 0.8})) return false;
    Take(box);
    AddEnemy(x, top, id);
    return true;
  }
  /// An enemy at (x, feet) with no room taken: its caller has taken it (balloons, a crate, a fan).
  void AddEnemy(double x, double feet, const std::string& id) {
    Json& e = Add({{"kind", "enemy"}, {"id", id}, {"x", x}, {"y", feet}});
    const auto& colours = kThemeColours[std::size_t(index_ % 5)];
    const char* colour = colours[std::size_t(random_.Int(0, 1))];
    if (std::string(colour) != "None") e["customColorChange"] = colour;
    enemies_.push_back({id, x, feet});
  }
  /// An enemy somewhere on a random known surface (the floor included).
  std::optional<EnemySpot> EnemyAnywhere(const std::string& id, int tries = 30,
                                         double halfWidth = kEnemyWidth / 2, double height = kEnemyHeight) {
    for (int i = 0; i < tries; ++i) {
      const Surface s = i % 4 == 3 || surfaces_.empty()
                            ? Surface{kLeft, kRight, kFloor}
                            : surfaces_[std::size_t(random_.Int(0, int(surfaces_.size()) - 1))];
      if (s.x1 - s.x0 < 2 * halfWidth) continue;
      if (Enemy(random_.Uniform(s.x0 + halfWidth, s.x1 - halfWidth), s.top, id, halfWidth, height))
        return enemies_.back();
    }
    return std::nullopt;
  }

  /// The player's lancer on the left wall (side 0), the right wall (1) or the floor (2); its swing keeps
  /// clear room.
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

  /// A free `w` × `h` box round a point between the lancer and `target`, a share `near` to `far` of the
  /// way, clear of `also`; nothing is taken.
  std::optional<Box> Spot(std::array<double, 2> target, double w, double h, double near, double far,
                          const std::optional<Box>& also = std::nullopt) {
    for (int i = 0; i < 12; ++i) {
      const double f = random_.Uniform(near, far);
      const double px = Tidy(pivot_[0] + (target[0] - pivot_[0]) * f);
      const double py = Tidy(pivot_[1] + (target[1] - pivot_[1]) * f);
      const Box box{px - w / 2, py - h / 2, px + w / 2, py + h / 2};
      if (Free(box) && !(also && also->Overlaps(box))) return box;
    }
    return std::nullopt;
  }
  /// An object of `kind` placed in `box` (from Spot), which it takes.
  Json& Place(const char* kind, const std::string& id, const Box& box) {
    Take(box);
    return Add(
        {{"kind", kind}, {"id", id}, {"x", Tidy((box.x0 + box.x1) / 2)}, {"y", Tidy((box.y0 + box.y1) / 2)}});
  }
  /// A `w` × `h` object of `kind` at a point between the lancer and `target` (as Spot); the entry, or
  /// nullptr when there is no room.
  Json* Between(const char* kind, const std::string& id, std::array<double, 2> target, double w, double h,
                double near = 0.4, double far = 0.7) {
    const std::optional<Box> box = Spot(target, w, h, near, far);
    return box ? &Place(kind, id, *box) : nullptr;
  }

  /// The family's objects found no room: the candidate is not worth solving.
  void Spoil() { spoiled_ = true; }
  bool Spoiled() const { return spoiled_; }
  int Enemies() const { return int(enemies_.size()); }
  const std::vector<EnemySpot>& EnemySpots() const { return enemies_; }
  /// "ledge0", "ledge1", ...: a fresh id per stem.
  std::string NewId(const std::string& stem) { return stem + std::to_string(ids_[stem]++); }
  /// Deaths beyond the enemies (computer lancers named by a duel trigger).
  void Count(int more) { counted_ += more; }
  std::array<double, 2> Pivot() const { return pivot_; }
  Json Finish() {
    level_["EnemyCounter"] = Enemies() + counted_;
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
  std::vector<EnemySpot> enemies_;
  int counted_ = 0;
  bool spoiled_ = false;
  std::map<std::string, int> ids_;
};

}  // namespace lancer::tools::room
