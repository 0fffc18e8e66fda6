/*
 * Plays a scenario headless through the game runner and turns one of its frames into a PNG.
 * RunScriptedRender sets up the renderer, hands it to RenderScript, then writes the image and a
 * one-line report. RenderScript gives the runner a per-frame callback that follows the level's end
 * screens, decides whether this is the frame wanted and draws it at most once. The run still goes
 * on to its end after the draw, because the report needs its final state.
 */
#include "scripted_render.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "game_core/game_events.h"
#include "game_sim/game_runner.h"
#include "platform/engine/world.h"
#include "platform/render/screen.h"
#include "sim/runner.h"
#include "sim/scenario.h"

#include "offscreen_renderer.h"
#include "physics_view.h"
#include "png_file.h"

namespace lancer::desktop {
namespace {

// Long enough for the complete screen's particles to spread, short of the level flow moving on (1 s).
constexpr double kLevelEndDelaySeconds = 0.5;

// The level's end screens as the world's GameEvents tell them: up from their event until their scene goes.
class LevelScreens {
 public:
  // Takes in only the events logged since the last call, so calling it on each frame stays cheap.
  // When several events of one kind arrive, the latest subject wins.
  void Read(engine::World& world) {
    game_core::GameEvents& log = game_core::GameEvents::Of(world);
    // Another launch: another world with a log of its own.
    if (&world != world_ || read_ > log.End()) read_ = 0;
    world_ = &world;
    for (const game_core::GameEvent& event : log.Since(read_)) {
      if (event.kind == game_core::GameEventKind::kCompleteScreen) complete_ = event.subject;
      if (event.kind == game_core::GameEventKind::kFailScreen) fail_ = event.subject;
    }
    read_ = log.End();
  }
  bool Complete() const { return complete_.Get() != nullptr; }
  bool Fail() const { return fail_.Get() != nullptr; }

 private:
  // Only compared by address to notice a change of world, never dereferenced, so it may outlive
  // the world it points to.
  const engine::World* world_ = nullptr;
  std::uint64_t read_ = 0;
  engine::Ref<engine::Component> complete_;
  engine::Ref<engine::Component> fail_;
};

}  // namespace

// Each accepted form clears the other, so after several calls the last valid value decides.
bool ParseAt(const std::string& text, RenderRequest& request) {
  if (text == "level-end") {
    request.atLevelEnd = true;
    request.at.reset();
    return true;
  }
  std::size_t used = 0;
  double seconds = 0;
  try {
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  // The whole text must be a number: "2.5s" stops after 3 of 4 characters and is refused.
  // std::stod also reads "nan" and "inf", which the finite check turns away.
  if (used != text.size() || !std::isfinite(seconds) || seconds < 0) return false;
  request.at = seconds;
  request.atLevelEnd = false;
  return true;
}

std::optional<ScriptedFrame> RenderScript(const RenderRequest& request, OffscreenRenderer& renderer,
                                          std::ostream& err) {
  const std::string file = request.script.string();
  sim::ScenarioRead read = sim::ReadScenarioFile(request.script);
  if (!read.scenario) {
    err << "render: " << file << ": cannot run this scenario\n";
    for (const sim::ScenarioIssue& issue : read.issues)
      err << "  " << file << ": " << issue.ToString() << "\n";
    return std::nullopt;
  }
  sim::Scenario& scenario = *read.scenario;
  if (!request.levels.empty()) scenario.levels = request.levels;

  std::optional<ScriptedFrame> drawn;
  std::optional<double> levelScreenAt;
  LevelScreens screens;
  sim::RunOptions options;
  options.muteConsole = true;
  options.frameDone = [&](engine::World& world, const sim::FrameInfo& frame) {
    if (drawn) return;
    screens.Read(world);
    // The last frame is a fallback: asking for 100 s of a 60 s run draws its end. The 1e-9 slack
    // keeps rounding in the clock from pushing the choice one frame late.
    bool draw = frame.last || (request.at && frame.real >= *request.at - 1e-9);
    if (request.atLevelEnd) {
      // Latched once, so a later end screen doesn't move the moment. A screen first seen at 12.0 s
      // gives the first frame at or after 12.5 s.
      if (!levelScreenAt && (screens.Complete() || screens.Fail())) levelScreenAt = frame.real;
      draw = draw || (levelScreenAt && frame.real >= *levelScreenAt + kLevelEndDelaySeconds - 1e-9);
    }
    if (!draw) return;
    // The player's pointer is measured on the scenario's screen: the run goes on with it after the draw.
    render::Screen& screen = world.GetSystem<render::Screen>();
    const int width = screen.Width(), height = screen.Height();
    Overlay overlay(renderer.Font());
    if (request.physicsView) {
      DrawPhysicsView(world, {static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())},
                      overlay);
    }
    // From here on the callback returns at once for later frames.
    drawn.emplace();
    drawn->image = renderer.Render(world, &overlay);
    screen.SetSize(width, height);
    drawn->drawnAt = frame;
    drawn->completeScreen = screens.Complete();
    drawn->failScreen = screens.Fail();
  };
  // The callback holds references to this function's locals, so the run has to finish before they
  // go out of scope.
  sim::RunResult result = game_sim::RunGameScenario(scenario, options);
  if (!result.ran) {
    err << "render: " << result.outputError << "\n";
    return std::nullopt;
  }
  if (!drawn) {
    err << "render: " << file << ": the run ended before its first frame\n";
    return std::nullopt;
  }
  // Known only once the run is over, so it is filled in here and not in the callback.
  drawn->final = std::move(result.final);
  return drawn;
}

int RunScriptedRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  auto made = OffscreenRenderer::Create(request.width, request.height);
  if (!made) {
    err << "render: " << made.GetError().message << "\n";
    return 1;
  }
  OffscreenRenderer& renderer = *made.Value();
  renderer.Builder().SetColourSafeLines(request.colourSafe);
  renderer.Builder().SetTextScale(request.textScale);
  renderer.SetSamples(request.msaa);
  const std::optional<ScriptedFrame> drawn = RenderScript(request, renderer, err);
  if (!drawn) return 1;
  const FrameImage& image = drawn->image;
  if (Status written = WritePng(request.out, image.width, image.height, image.rgba); !written) {
    err << "render: " << written.GetError().message << "\n";
    return 1;
  }
  // Missing keys fall back to empty values, so the report prints [] for levels won or lost.
  const nlohmann::json game = drawn->final.value("game", nlohmann::json::object());
  std::string name = drawn->final.value("scenario", std::string());
  if (name.empty()) name = request.script.filename().string();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", drawn->drawnAt.real);
  out << "render: wrote " << request.out.string() << " (" << image.width << "x" << image.height << ", "
      << name << " at " << seconds << " s" << (drawn->drawnAt.last ? ", its last frame" : "")
      << (drawn->completeScreen ? ", level complete"
          : drawn->failScreen   ? ", level failed"
                                : "")
      << "; levels won " << game.value("levelsWon", nlohmann::json::array()).dump() << ", lost "
      << game.value("levelsLost", nlohmann::json::array()).dump() << "; " << renderer.DeviceName() << ", "
      << renderer.Samples() << "x MSAA)\n";
  return 0;
}

}  // namespace lancer::desktop
