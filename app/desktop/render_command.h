#pragma once
// `lancer render`: a scene drawn offscreen into a PNG file, with no display.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace lancer::desktop {

/// Frames a level needs after the scene loads before it is on screen (the game places it over its first
/// frames).
inline constexpr int kLevelOnScreenFrames = 40;

struct RenderRequest {
  /// "test", "splash" or "gameplay" (the gameplay scene at `level`).
  std::string scene = "test";
  int level = 0;
  /// Folder of the level files; empty: the shipped levels.
  std::filesystem::path levels;
  int frames = 1;  // frames stepped (1/60 s each) before the one written
  int width = 540;
  int height = 960;
  std::filesystem::path out;
  /// Not empty: the gameplay scene with this simulated ad screen up (AdScreenNames()); "all": every
  /// screen in one sheet, each tile at `width`×`height`.
  std::string adScreen;
  /// Every level of `levels` (or the shipped ones) in one sheet with its number, each tile a third of
  /// `width`×`height`, after `frames` frames.
  bool contactSheet = false;
  /// Text size of the game's labels and the front end's own screens, × (accessibility); labels still
  /// fit their panels.
  float textScale = 1;
  /// Samples per pixel of multisample anti-aliasing (1, 2, 4 or 8; 1 is none).
  int msaa = 4;
  /// The physics debug view over the scene (colliders, aim rays and hits).
  bool physicsView = false;
  /// The colour-blind-safe palette for the ad screens' buttons.
  bool colourSafe = false;
  /// Not empty: the game played through this `lancer sim` scenario; `scene`, `level` and `frames` are
  /// not used.
  std::filesystem::path script;
  /// With `script`: the frame drawn is the first at or after this many seconds of the run's real clock
  /// (default: its last frame).
  std::optional<double> at;
  /// With `script`: the frame drawn is the one half a second after the level's complete or fail
  /// screen came up (the last frame when neither did).
  bool atLevelEnd = false;
};

/// Parses an `--at` value: seconds (≥ 0) or "level-end". False leaves `request` untouched.
bool ParseAt(const std::string& text, RenderRequest& request);

/// The largest image or window: a side, and pixels in all (what the offscreen targets, the multisampled
/// buffer and the read-back copies of one this large take fits a desktop's memory).
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = 4096 * 4096;
/// Parses "WxH" into positive sizes within those limits; false leaves them untouched.
bool ParseSize(const std::string& text, int& width, int& height);

/// Renders and writes the PNG; 0 on success, else 1 with the reason on `err`.
int RunRender(const RenderRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::desktop
