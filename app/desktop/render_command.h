#pragma once
// `lancer render`: a scene drawn offscreen into a PNG file, with no display.

#include <filesystem>
#include <ostream>
#include <string>

namespace lancer::desktop {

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
  /// Text size of the front end's own screens, × (accessibility).
  float textScale = 1;
  /// The physics debug view over the scene (colliders, aim rays and hits).
  bool physicsView = false;
  /// The colour-blind-safe palette for the ad screens' buttons.
  bool colourSafe = false;
};

/// Parses "WxH" into positive sizes; false leaves them untouched.
bool ParseSize(const std::string& text, int& width, int& height);

/// Renders and writes the PNG; 0 on success, else 1 with the reason on `err`.
int RunRender(const RenderRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::desktop
