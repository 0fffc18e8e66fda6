/*
 * Declares the options of the render and play subcommands and binds them to one request object
 * each. Parsing fills the request; the subcommand's callback then checks what depends on several
 * options, settles defaults, runs the command and throws its exit code. Values that can be judged
 * alone are refused by validators or option functions before that. The requests are shared with
 * the callbacks because parsing happens after AddDesktopCommands has returned.
 */
#include "desktop_commands.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "play_command.h"
#include "remote_source.h"
#include "render_command.h"
#include "seed_option.h"
#include "whole_number.h"

namespace lancer::desktop {
namespace {

// Range checks let NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](std::string& text) {
      // An empty result means accepted. "nan", "inf" and an overflowing "1e50" are refused; text
      // without a number reads as 0 and passes here, leaving it to the option's own conversion to
      // reject.
      const float value = std::strtof(text.c_str(), nullptr);
      return std::isfinite(value) ? std::string() : "\"" + text + "\" is not a number";
    },
    "FINITE");

// Turns the text of --size into width and height. Empty text means the option was not given and
// leaves both at the request's defaults; text that ParseSize refuses ends the parse with the
// limits spelled out.
void CheckSize(CLI::App& command, const std::string& size, int& width, int& height) {
  if (!size.empty() && !ParseSize(size, width, height)) {
    throw CLI::ValidationError("--size", "expected WxH, each side 1 to " + std::to_string(kMaxImageSide) +
                                             " and at most " + std::to_string(kMaxImagePixels) +
                                             " pixels in all (4096x4096), got \"" + size + "\"");
  }
  (void)command;
}

}  // namespace

void AddDesktopCommands(CLI::App& app) {
  // The options write through plain references into this object, and the callback's copy of the
  // pointer keeps it alive as long as the subcommand. Without that copy, parsing would write into
  // freed memory.
  auto render = std::make_shared<RenderRequest>();
  auto renderSize = std::make_shared<std::string>();
  CLI::App* renderCommand =
      app.add_subcommand("render", "Draw a scene offscreen (no display needed) into a PNG");
  renderCommand->add_option("--scene", render->scene, "Scene to draw: test, splash, gameplay, enemies")
      ->capture_default_str();
  // Kept so that the callback can ask whether the option was given: --level 0 is a real choice and
  // could not be told from an absent one by a default of 0.
  CLI::Option* level =
      renderCommand
          ->add_option("--level", render->level,
                       "Level shown by the gameplay scene (0 is the first; implies --scene gameplay)")
          ->check(cli::WholeNumberFrom(0));
  renderCommand->add_option("--levels", render->levels, "Folder of level files (default: the shipped levels)")
      ->check(CLI::ExistingDirectory);
  CLI::Option* frames =
      renderCommand
          ->add_option("--frames", render->frames,
                       "Frames stepped before the one written (default: 40 for a level, time to come on "
                       "screen; 1 for the other scenes)")
          ->check(cli::WholeNumberFrom(1));
  renderCommand->add_option("--size", *renderSize, "Image size WxH (default 540x960)");
  renderCommand->add_option("--out", render->out, "PNG file to write")->required();
  renderCommand->add_flag("--contact-sheet", render->contactSheet,
                          "Every level in one sheet with its number (tiles a third of --size)");
  renderCommand->add_option("--ad-screen", render->adScreen,
                            "Draw the first level with a simulated ad screen up (\"all\": a sheet of them)");
  // Both checks must pass: the range alone would accept NaN, and the finite check alone would
  // accept 0 or 100.
  renderCommand
      ->add_option("--text-scale", render->textScale,
                   "Text size of the game's labels and the ad screens, times (each still fits its panel)")
      ->check(kFinite)
      ->check(CLI::Range(0.5f, 3.0f));
  renderCommand
      ->add_option(
          "--msaa", render->msaa,
          "Samples per pixel of anti-aliasing: 1 (none, fastest on a software rasteriser), 2, 4 or 8")
      ->check(CLI::IsMember({1, 2, 4, 8}))
      ->capture_default_str();
  renderCommand->add_flag("--physics-view", render->physicsView, "Colliders and aim rays over the scene");
  renderCommand->add_flag("--colour-safe", render->colourSafe,
                          "Colour-blind-safe palette for the ad screens");
  // Excluding by name looks the option up at once and throws if it does not exist yet, so these
  // five must be registered before --script. The exclusion holds whichever of the two comes first
  // on the command line.
  CLI::Option* script =
      renderCommand
          ->add_option("--script", render->script,
                       "Play the game through this lancer sim scenario and draw its last frame")
          ->check(CLI::ExistingFile)
          ->excludes("--contact-sheet")
          ->excludes("--ad-screen")
          ->excludes("--scene")
          ->excludes("--level")
          ->excludes("--frames");
  renderCommand
      ->add_option_function<std::string>(
          "--at",
          [render](const std::string& text) {
            // Parsed straight into the request, so a bad time is refused before the callback below
            // starts any drawing.
            if (!ParseAt(text, *render))
              throw CLI::ValidationError("--at",
                                         "expected seconds (0 or more) or level-end, got \"" + text + "\"");
          },
          "With --script: the frame at this many seconds of real time, or level-end (half a second after "
          "the level's complete or fail screen)")
      ->needs(script);
  // Runs once all of the subcommand's options are in, which the checks across options need
  // whatever order they were typed in.
  renderCommand->callback([render, renderSize, renderCommand, level, frames] {
    CheckSize(*renderCommand, *renderSize, render->width, render->height);
    const bool sceneGiven = renderCommand->count("--scene") > 0;
    // --level 3 alone switches to the gameplay scene, and with --scene gameplay it changes
    // nothing; with --scene test it is refused. The count is asked because the scene's text holds
    // a default even when --scene is absent.
    if (level->count() > 0 && !sceneGiven) render->scene = "gameplay";
    if (level->count() > 0 && sceneGiven && render->scene != "gameplay")
      throw CLI::ValidationError("--level",
                                 "shows a level of the gameplay scene, not of --scene " + render->scene);
    // Must follow the scene's choice above, since --level may just have changed it. So --level 2
    // gets the longer run-up and --scene splash gets 1, while a contact sheet gets the run-up
    // whatever the scene. A given --frames is kept.
    if (frames->count() == 0)
      render->frames = render->scene == "gameplay" || render->contactSheet ? kLevelOnScreenFrames : 1;
    // The render has finished by the time this is thrown, and success is thrown too, with its own
    // code.
    throw CLI::RuntimeError(RunRender(*render, std::cout, std::cerr));
  });

  auto play = std::make_shared<PlayRequest>();
  auto playSize = std::make_shared<std::string>();
  CLI::App* playCommand = app.add_subcommand("play", "Play in a window; the mouse is the finger");
  playCommand->add_option("--size", *playSize, "Window size WxH (default 540x960, portrait)");
  playCommand->add_flag("--fullscreen", play->fullscreen, "Fill the screen");
  playCommand->add_option("--scene", play->scene, "game (the app from its splash) or test")
      ->check(CLI::IsMember({"game", "test"}))
      ->capture_default_str();
  playCommand->add_flag("--keep-progress", play->keepProgress,
                        "With --level: keep where this run gets to as the stored level (by default the "
                        "stored progress comes back when the window closes)");
  playCommand
      ->add_option("--level", play->level,
                   "Level to play (0 is the first); the stored progress is left as it was unless "
                   "--keep-progress")
      ->check(cli::WholeNumberFrom(0));
  cli::AddSeedOption(
      *playCommand, [play](std::uint64_t seed) { play->seed = seed; },
      "Seed of the simulated services and effects");
  playCommand->add_option("--profile", play->profile, "Service profile (JSON) of the simulated services")
      ->check(CLI::ExistingFile);
  playCommand->add_option_function<std::string>(
      "--remote",
      [play](const std::string& value) {
        // A returned text is the reason for refusal and is quoted after the value; no text means
        // the source is accepted.
        if (std::optional<std::string> refused = CheckRemoteSource(value)) {
          std::string message = "\"";
          message.append(value).append("\": ").append(*refused);
          throw CLI::ValidationError("--remote", message);
        }
        // Reached only by an accepted value, so the request never holds a refused source.
        play->remote = value;
      },
      "The configuration payload (remote values under \"RemoteJsonValues\") from this JSON file or "
      "http(s) URL, in place of the profile's configService source");
  playCommand
      ->add_option("--text-scale", play->textScale,
                   "Text size of the game's labels and the ad screens, times (each still fits its panel)")
      ->check(kFinite)
      ->check(CLI::Range(0.5f, 3.0f));
  playCommand->add_flag("--inspector", play->inspector, "Open the inspector (F1) from the start");
  playCommand->add_flag("--physics-view", play->physicsView,
                        "Show colliders and aim rays (F2) from the start");
  playCommand->add_option("--data-dir", play->dataDir, "Folder of the player's stored settings");
  // Unlike render's --frames, 0 is allowed here and means no limit.
  playCommand->add_option("--frames", play->frames, "Quit after this many frames (0: run until closed)")
      ->check(cli::WholeNumberFrom(0));
  playCommand->add_option("--screenshot", play->screenshot, "PNG written of the last frame on quitting");
  playCommand->add_option("--trace", play->trace,
                          "Write the run's trace here frame by frame while playing (the records of lancer "
                          "sim, with each change of a lancer's aim angle)");
  // The comma splits one argument into the two numbers required, so --click 270,480 and --click
  // 270 480 both work, while a single number is refused.
  playCommand
      ->add_option("--click", play->click, "Scripted click at X,Y window pixels half-way through --frames")
      ->expected(2)
      ->delimiter(',');
  // Only the size is left to check here; the other play options are complete once parsed. As with
  // render, the exit code leaves as an exception after the window's run is over.
  playCommand->callback([play, playSize, playCommand] {
    CheckSize(*playCommand, *playSize, play->width, play->height);
    throw CLI::RuntimeError(RunPlay(*play, std::cout, std::cerr));
  });
}

}  // namespace lancer::desktop
