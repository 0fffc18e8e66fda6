#pragma once
// What a level designer needs to hear about a level that reads without errors: a counter that cannot
// reach zero or reaches it early, references that find nothing, objects out of sight, solids inside
// each other.

#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/levels/level_file.h"
#include "content/levels/level_reader.h"

namespace lancer::content {

/// The gameplay camera's set-up: it looks along +z at the play plane.
inline constexpr glm::vec3 kDefaultCameraPosition{0, 0, -24.17f};
inline constexpr float kCameraFieldOfView = 60;       ///< vertical, degrees (the zoomed-out view)
inline constexpr float kScreenAspect = 9.0f / 16.0f;  ///< width over height, a portrait phone

/// The part of the play plane the camera shows, in world units.
struct PlayArea {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
};

/// The camera of a level: its "camera" entry when `isBgScaleChange` is set, else the default.
glm::vec3 CameraPosition(const LevelFile& level);
/// What a camera at `camera` shows of the plane z = kPlayPlaneZ. Empty (min == max) when the camera is
/// not in front of the plane.
PlayArea VisibleArea(glm::vec3 camera);

/// How many deaths end the level: every enemy, and every computer lancer that a duel trigger names.
int CountedDeaths(const LevelFile& level);

/// Every warning about `level`, in entry order, each located like the reader's errors.
std::vector<LevelIssue> CheckLevel(const LevelFile& level);

/// The outcome of checking one file.
struct LevelReport {
  enum class Status {
    kClean,       ///< nothing to say
    kProblems,    ///< errors or warnings in `issues`
    kUnreadable,  ///< cannot be read, or not JSON
  };
  std::filesystem::path file;
  Status status = Status::kClean;
  std::vector<LevelIssue> issues;  ///< errors first, then warnings
};

/// Reads and checks one file; warnings are looked for only when the file reads without errors.
LevelReport CheckLevelFile(const std::filesystem::path& file);

}  // namespace lancer::content
