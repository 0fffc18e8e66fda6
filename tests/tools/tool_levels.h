#pragma once
// Small levels for the machine player: a closed box with one target straight above the spawn, the lancer
// standing in a narrow shaft so that only a few degrees of swing are open (short sweeps).

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace lancer::tools::testing {

// Walls 1 unit to each side of the lancer, as high as it: the swing is blocked after some 14 degrees.
inline constexpr const char* kShaftWalls = R"(
    {"kind": "wall", "x": -1.25, "y": -7.5, "size": [0.5, 2]},
    {"kind": "wall", "x": 1.25, "y": -7.5, "size": [0.5, 2]},)";

inline std::string BoxLevel(int counter, const std::string& more) {
  return R"({"EnemyCounter": )" + std::to_string(counter) + R"(, "objects": [
    {"kind": "spawn", "x": 0, "y": -7.5},)" +
         more + R"(
    {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]},
    {"kind": "wall", "x": 0, "y": 10, "size": [10, 1]},
    {"kind": "wall", "x": -5.5, "y": 0.5, "size": [1, 20]},
    {"kind": "wall", "x": 5.5, "y": 0.5, "size": [1, 20]}]})";
}

// Level 0: one enemy straight above the shaft (one shot wins). Level 1: the enemy far to the side, out of
// every open angle (never won).
class ToolLevels {
 public:
  ToolLevels() {
    // Appended rather than concatenated: GCC 12's release build misreads `std::string(...) + literal`.
    std::string above(kShaftWalls);
    above.append(R"(
    {"kind": "enemy", "x": 0, "y": 5},)");
    std::string aside(kShaftWalls);
    aside.append(R"(
    {"kind": "enemy", "x": -4, "y": -7.5},)");
    Write(0, BoxLevel(1, above));
    Write(1, BoxLevel(1, aside));
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }
  void Write(int level, const std::string& text) const {
    std::ofstream(dir_.Path() / ("Level_" + std::to_string(level) + ".json")) << text;
  }

 private:
  lancer::testing::TempDir dir_;
};

}  // namespace lancer::tools::testing
