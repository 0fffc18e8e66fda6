#pragma once
// `lancer play`: the game in an SDL2 window with OpenGL 3.3; the mouse is the finger.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lancer::desktop {

struct PlayRequest {
  int width = 540;  // window points; a high-DPI screen draws more pixels
  int height = 960;
  bool fullscreen = false;
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;  // empty: the per-user default
  int frames = 0;                 // 0: until the window closes
  std::filesystem::path screenshot;
  std::vector<int> click;      // X, Y: one scripted click half-way through `frames`
  std::string scene = "game";  // "game": the app from its splash; "test": the renderer's test scene
  /// With `level`: keep the progress this run makes instead of putting the stored level back at the end.
  bool keepProgress = false;
  int level = -1;  // >= 0: the level to play, stored before the app starts
  /// A service profile (JSON) for the simulated services; empty: the shipped one. Its consent answer
  /// mode "scripted" puts Google's consent form in front of the player.
  std::filesystem::path profile;
  /// Not empty: the configuration payload comes from this file or http(s) URL instead of the profile's
  /// configService source (checked by CheckRemoteSource).
  std::string remote;
  /// Text size of the game's labels and the front end's own screens, × (accessibility); labels still
  /// fit their panels.
  float textScale = 1;
  /// Opens the inspector (F1) from the first frame; with `frames`, F1 closes it for the middle third.
  bool inspector = false;
  /// Shows the physics debug view (F2) from the first frame.
  bool physicsView = false;
  /// Not empty: the run's trace (the game's and the services' records, as `lancer sim` writes them,
  /// with every change of a lancer's aim angle) is written here frame by frame while the window plays.
  std::filesystem::path trace;
};

/// Runs the window's frame loop on the calling thread (SDL wants the main thread). 0 on a clean quit,
/// else 1 with the reason on `err`.
int RunPlay(const PlayRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::desktop
