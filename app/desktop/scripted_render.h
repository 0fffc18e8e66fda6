#pragma once
// `lancer render --script`: the game played headless through a `lancer sim` scenario, one of its frames
// drawn into a PNG.

#include <ostream>

#include <nlohmann/json.hpp>

#include "offscreen_renderer.h"
#include "render_command.h"
#include "sim/runner.h"

namespace lancer::desktop {

/// What a scripted render drew.
struct ScriptedFrame {
  FrameImage image;
  /// When in the run it was drawn.
  sim::FrameInfo drawnAt;
  /// The level's complete screen, or its fail screen, was up in the drawn frame.
  bool completeScreen = false;
  bool failScreen = false;
  /// The run's final.json.
  nlohmann::json final;
};

/// Plays `request.script` and draws the chosen frame with `renderer`. Null with the reason (for a bad
/// scenario every located issue) on `err`. Main thread; no other World may be alive.
std::optional<ScriptedFrame> RenderScript(const RenderRequest& request, OffscreenRenderer& renderer,
                                          std::ostream& err);

/// Plays `request.script` as `lancer sim` does and writes the frame chosen by `request.at` (the run's
/// last frame by default). 0 on success, else 1 with the reason on `err` (a scenario that cannot be run:
/// each of its located issues). Main thread; no other World may be alive.
int RunScriptedRender(const RenderRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::desktop
