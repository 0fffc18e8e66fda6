#include "play_command.h"

#include "content/game_boot.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ad_screens.h"
#include "frame_builder.h"
#if LANCER_HAVE_IMGUI
#include "inspector.h"
#endif
#include "frame_renderer.h"
#include "gl_device.h"
#include "offscreen_renderer.h"
#include "physics_view.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/haptics.h"
#include "platform/input/input_system.h"
#include "platform/json/parse.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_simulation.h"
#include "platform/services/service_hub.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"
#include "play_trace.h"
#include "png_file.h"
#include "remote_source.h"
#include "test_scene.h"

namespace lancer::desktop {
namespace {

constexpr int kDefaultFrameRate = 60;
/// Samples kept queued ahead of the device: about three frames, enough to ride out a slow frame.
constexpr int kAudioLeadSamples = audio::kSampleRate / 20;

/// The mixer's output through an SDL queue; silent (after one warning) when no device opens.
class AudioOut {
 public:
  // On either failure `device_` stays 0, which is what the feed and the destructor test. The audio
  // subsystem is started apart from video so that a machine without sound can still play.
  AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::Warning(std::string("play: no audio (") + SDL_GetError() + "); playing silently");
      return;
    }
    SDL_AudioSpec want{};
    want.freq = audio::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      log::Warning(std::string("play: no audio device (") + SDL_GetError() + "); playing silently");
      return;
    }
    // SDL opens a device paused, so nothing queued would be heard without this.
    SDL_PauseAudioDevice(device_, 0);
  }
  ~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
  }

  /// Tops the queue up from the world's mixer; main thread, once a frame.
  void Feed(engine::World& world) {
    if (!device_) return;
    // The queue size is in bytes, and one stereo sample pair of floats takes 8 of them.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
    // Only the shortfall is mixed. At a rate of 48000 the lead is 2400 pairs, so with 1600 still
    // queued 800 are mixed, which is 1600 floats. A full queue asks the mixer for nothing.
    const int needed = kAudioLeadSamples - queued;
    if (needed <= 0) return;
    buffer_.resize(static_cast<std::size_t>(needed) * 2);
    audio::AudioSystem::Of(world).Mix(buffer_.data(), needed, 2);
    // The mixed sum is held to the -1 to 1 range of float audio before it reaches the device.
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
  }

 private:
  SDL_AudioDeviceID device_ = 0;
  std::vector<float> buffer_;
};

/// Application pause and focus as a phone reports them: Esc or losing the window sends the app to the
/// background; coming back brings it forward.
void SetBackground(engine::World& world, bool background) {
  // Esc and the focus events both come here, so a repeated state is ignored. Losing focus after
  // Esc has paused the game changes nothing, but regaining it resumes the game.
  if (world.ApplicationPaused() == background) return;
  world.SetApplicationFocused(!background);
  world.SetApplicationPaused(background);
  audio::AudioSystem::Of(world).SetListenerPaused(background);
}

/// A phone's vibration as the window can show it: a short glow around the screen's edge that fades.
void HapticPulse(engine::World& world, glm::vec2 size, Overlay& overlay) {
  audio::Haptics& haptics = audio::Haptics::Of(world);
  if (!haptics.IsVibrating() || haptics.Requests().empty()) return;
  const audio::Vibration& latest = haptics.Requests().back();
  const double elapsed = world.GetTime().RealTime() - latest.realTime;
  // Falls from 1 to 0 over the vibration's length: 0.1 s into one of 0.4 s leaves 0.75, an opacity
  // of about 0.41. The 0.05 s floor avoids dividing by zero and keeps very short pulses visible.
  const float left =
      static_cast<float>(1.0 - elapsed / std::max(0.05, static_cast<double>(latest.durationSeconds)));
  const float edge = std::max(4.0f, size.x * 0.015f);
  const glm::vec4 glow{1, 1, 1, 0.55f * std::clamp(left, 0.0f, 1.0f)};
  overlay.Box({0, 0}, {size.x, edge}, glow);
  overlay.Box({0, size.y - edge}, size, glow);
  // The side bars start and end where the top and bottom bars stop. Overlapping translucent bars
  // would make the corners brighter.
  overlay.Box({0, edge}, {edge, size.y - edge}, glow);
  overlay.Box({size.x - edge, edge}, {size.x, size.y - edge}, glow);
}

// The stored level the game starts at.
constexpr const char* kLevelKey = "CurrentLevelNo";

/// The click that gives the window back its focus is the player coming back to the app, not a touch on
/// the game: it would start a swing and its release would launch the lancer, behind the ad that the
/// return brings up. A window manager may deliver that press just before or just after the focus.
class FocusClick {
 public:
  void Lost() { unfocused_ = true; }
  void Gained(Uint32 at) {
    unfocused_ = false;
    gainedAt_ = at;
    recentlyGained_ = true;
  }
  /// Whether the mouse press at `at` (SDL milliseconds) is that click.
  bool Takes(Uint32 at) {
    const bool takes = unfocused_ || (recentlyGained_ && at - gainedAt_ <= kWindowMs);
    recentlyGained_ = false;
    return takes;
  }

 private:
  static constexpr Uint32 kWindowMs = 300;
  bool unfocused_ = false;
  bool recentlyGained_ = false;
  Uint32 gainedAt_ = 0;
};

std::optional<services::ServiceProfile> LoadProfile(const std::filesystem::path& path, std::ostream& err) {
  // A regular file up to the documents' limit: a FIFO would block before the window opens, /dev/zero
  // would never end.
  const Result<std::string> text = json::ReadTextFile(path, json::Limits{}.maxBytes);
  if (!text) {
    err << "play: cannot read the profile " << path.string() << ": " << text.GetError().message << "\n";
    return std::nullopt;
  }
  json::Diagnostics issues;
  Result<services::ServiceProfile> profile = services::ReadServiceProfile(text.Value(), issues);
  if (!profile) {
    err << "play: " << path.string() << ": " << profile.GetError().message << "\n";
    return std::nullopt;
  }
  for (const std::string& line : issues.Lines()) err << "play: " << path.string() << ": " << line << "\n";
  return std::move(profile).Value();
}

}  // namespace

int RunPlay(const PlayRequest& request, std::ostream& out, std::ostream& err) {
  std::optional<services::ServiceProfile> profile;
  if (!request.profile.empty() && !(profile = LoadProfile(request.profile, err))) return 1;
  // Outlives the world, which it must stop watching (Finish) before the world goes.
  std::unique_ptr<PlayTrace> trace;
  if (!request.trace.empty()) {
    std::string traceError;
    if (!(trace = PlayTrace::Open(request.trace, traceError))) {
      err << "play: " << traceError << "\n";
      return 1;
    }
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as finger events, not twice
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err << "play: cannot start SDL video: " << SDL_GetError() << "\n";
    return 1;
  }
  struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
  } sdlQuit;
  // Without a display SDL falls back to a driver that draws nowhere: the game would run unseen until
  // killed. Only an explicit SDL_VIDEODRIVER may ask for that.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    err << "play: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
           "`lancer render` draws offscreen\n";
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("lancer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        request.width, request.height, flags);
  if (!window) {
    err << "play: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    err << "play: cannot create an OpenGL 3.3 core context: " << SDL_GetError() << "\n";
    SDL_DestroyWindow(window);
    return 1;
  }
  // Virtual displays have no vsync; the loop paces itself either way.
  SDL_GL_SetSwapInterval(1);

  int status = 0;
  {
    GlDevice device;
    auto font = content::UiFont::Load();
    if (!font) {
      err << "play: " << font.GetError().message << "\n";
      status = 1;
    }
    std::unique_ptr<FrameRenderer> renderer;
    if (status == 0) {
      auto made = FrameRenderer::Create(device, font.Value());
      if (!made) {
        err << "play: " << made.GetError().message << "\n";
        status = 1;
      } else {
        renderer = std::move(made).Value();
      }
    }
    if (status == 0) {
      const std::filesystem::path dataDir =
          request.dataDir.empty() ? store::DefaultDataDir() : request.dataDir;
      std::unique_ptr<store::PrefsStore> prefs = store::PrefsStore::Open(dataDir / store::kPrefsFileName);
      // A level asked for is played, not made the player's progress: the stored level comes back once
      // the world has gone (declared before it, so it ends after it), unless asked to keep this run's.
      struct KeptProgress {
        store::PrefsStore& prefs;
        bool active = false;
        std::optional<std::int32_t> before;
        ~KeptProgress() {
          if (!active) return;
          if (before) {
            prefs.SetInt(kLevelKey, *before);
          } else {
            prefs.DeleteKey(kLevelKey);
          }
          prefs.Flush();
        }
      } kept{*prefs, false, std::nullopt};
      if (request.level >= 0 && request.scene != "test" && !request.keepProgress) {
        kept.active = true;
        if (prefs->HasKey(kLevelKey)) kept.before = prefs->GetInt(kLevelKey);
      }
      engine::World world;
      world.SetPrefs(*prefs);
      world.GetSystem<render::ParticleSimulation>().SetBaseSeed(static_cast<std::uint32_t>(request.seed));
      if (request.scene == "test") {
        BuildTestScene(world);
      } else {
        if (request.level >= 0) prefs->SetInt(kLevelKey, request.level);
        content::GameBoot boot;
        if (profile) boot.profile = std::move(*profile);
        if (!request.remote.empty()) UseRemoteSource(boot.profile.configService, request.remote);
        boot.seed = request.seed;
        boot.dataDir = dataDir;
        boot.fetchHoldsFrames = false;  // a slow network must never hold a frame
        content::BootGame(world, boot);
      }
      if (trace) trace->Begin(world, world.GetSystem<services::ServiceHub>());
      AudioOut audioOut;
      input::InputSystem& input = input::InputSystem::Of(world);
      int presses = 0;
      input.pointerEvents.Subscribe([&presses](const input::PointerEvent& e) {
        if (e.kind == input::PointerEvent::Kind::kDown) ++presses;
      });

      // The simulated services' screens over the game; they take the presses that land on them.
      services::ServiceHub* hub =
          request.scene == "test" ? nullptr : &world.GetSystem<services::ServiceHub>();
      AdScreens adScreens;
      Overlay overlay(font.Value());
      // A press the game does not see (with its motion and release): one on the front end's own screens,
      // or the click that brings the window back.
      bool overlayHeld = false;
      FocusClick focusClick;

#if LANCER_HAVE_IMGUI
      std::string inspectorError;
      std::unique_ptr<Inspector> inspector = Inspector::Create(window, context, inspectorError);
      if (!inspector) log::Warning("play: no inspector (" + inspectorError + ")");
      FrameTimings timings;
#endif
      bool physicsView = request.physicsView;
      [[maybe_unused]] const physics::PhysicsWorld& physicsWorld = physics::PhysicsWorld::Of(world);

      FrameBuilder builder(font.Value());
      render::RenderSnapshot snapshot;
      FramePlan plan;
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      int frame = 0;
      int screenshots = 0;
      bool quit = false;
      while (!quit) {
        int pixelWidth = 0, pixelHeight = 0, pointWidth = 0, pointHeight = 0;
        SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        SDL_GetWindowSize(window, &pointWidth, &pointHeight);
        const glm::vec2 pixelsPerPoint{
            static_cast<float>(pixelWidth) / static_cast<float>(std::max(1, pointWidth)),
            static_cast<float>(pixelHeight) / static_cast<float>(std::max(1, pointHeight))};
        input.SetScreenSize({pixelWidth, pixelHeight});

        if (request.click.size() == 2 && request.frames > 0) {
          const int at = request.frames / 2;
          if (frame == at || frame == at + 1) {
            SDL_Event e{};
            e.type = frame == at ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.windowID = SDL_GetWindowID(window);
            e.button.x = request.click[0];
            e.button.y = request.click[1];
            SDL_PushEvent(&e);
          }
        }

#if LANCER_HAVE_IMGUI
        // A scripted run with the inspector open closes it for the middle third, through the F1 key.
        if (request.inspector && request.frames >= 3 &&
            (frame == request.frames / 3 || frame == 2 * (request.frames / 3))) {
          SDL_Event e{};
          e.type = SDL_KEYDOWN;
          e.key.windowID = SDL_GetWindowID(window);
          e.key.keysym.sym = SDLK_F1;
          e.key.keysym.scancode = SDL_SCANCODE_F1;
          SDL_PushEvent(&e);
        }
#endif
        bool takeScreenshot = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
#if LANCER_HAVE_IMGUI
          if (inspector && inspector->ProcessEvent(event)) continue;
#endif
          switch (event.type) {
            case SDL_QUIT:
              quit = true;
              break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
              if (event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 at = glm::vec2(event.button.x, event.button.y) * pixelsPerPoint;
                if (event.type == SDL_MOUSEBUTTONDOWN &&
                    (focusClick.Takes(event.button.timestamp) || overlay.Press(at) || adScreens.Modal())) {
                  overlayHeld = true;
                  break;
                }
                if (event.type == SDL_MOUSEBUTTONUP && overlayHeld) {
                  overlayHeld = false;
                  break;
                }
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                  input.QueueDown(at);
                } else {
                  input.QueueUp(at);
                }
              }
              break;
            case SDL_MOUSEMOTION:
              if (overlayHeld) break;
              input.QueueMove(glm::vec2(event.motion.x, event.motion.y) * pixelsPerPoint);
              break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
              const glm::vec2 at{event.tfinger.x * static_cast<float>(pixelWidth),
                                 event.tfinger.y * static_cast<float>(pixelHeight)};
              if (event.type == SDL_FINGERDOWN && (overlay.Press(at) || adScreens.Modal())) {
                overlayHeld = true;
                break;
              }
              if (overlayHeld) {
                if (event.type == SDL_FINGERUP) overlayHeld = false;
                break;
              }
              if (event.type == SDL_FINGERDOWN) input.QueueDown(at);
              if (event.type == SDL_FINGERMOTION) input.QueueMove(at);
              if (event.type == SDL_FINGERUP) input.QueueUp(at);
              break;
            }
            case SDL_KEYDOWN:
              if (event.key.repeat) break;
              if (event.key.keysym.sym == SDLK_ESCAPE) SetBackground(world, !world.ApplicationPaused());
              if (event.key.keysym.sym == SDLK_F12) takeScreenshot = true;
              if (event.key.keysym.sym == SDLK_F2) physicsView = !physicsView;
#if LANCER_HAVE_IMGUI
              if (event.key.keysym.sym == SDLK_F1 && inspector) inspector->Toggle();
#endif
              break;
            case SDL_WINDOWEVENT:
              if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focusClick.Lost();
                SetBackground(world, true);
              }
              if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focusClick.Gained(event.window.timestamp);
                SetBackground(world, false);
              }
              break;
            default:
              break;
          }
        }

        // Frame: measured real time (the world clamps it), then the draw.
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        [[maybe_unused]] const physics::PhysicsWorld::StepTime physicsBefore = physicsWorld.StepTimeSoFar();
        world.StepFrame(delta);
        if (trace) trace->AfterFrame(world);
        const auto stepped = Clock::now();
        audioOut.Feed(world);
        // The settings panel's palette switch, as the store holds it now.
        const bool colourSafe = world.Prefs().GetInt(content::kColourSafeKey, 0) != 0;
        builder.SetColourSafeLines(colourSafe);
        adScreens.SetColourSafe(colourSafe);
        builder.SetTextScale(request.textScale);
        overlay.SetTextScale(request.textScale);
        overlay.Clear();
        adScreens.Build(world, hub, {pixelWidth, pixelHeight}, overlay);
        HapticPulse(world, {pixelWidth, pixelHeight}, overlay);
        if (physicsView) DrawPhysicsView(world, {pixelWidth, pixelHeight}, overlay);
        PlanFrame(world, pixelWidth, pixelHeight, builder, snapshot, plan, &overlay);
        const auto planned = Clock::now();
        renderer->Draw(snapshot, plan, 0);
#if LANCER_HAVE_IMGUI
        if (inspector) {
          const auto drawn = Clock::now();
          timings.frame = delta * 1000;
          timings.step = std::chrono::duration<double, std::milli>(stepped - now).count();
          timings.physics = (physicsWorld.StepTimeSoFar().seconds - physicsBefore.seconds) * 1000;
          timings.physicsSteps = static_cast<int>(physicsWorld.StepTimeSoFar().steps - physicsBefore.steps);
          timings.plan = std::chrono::duration<double, std::milli>(planned - stepped).count();
          timings.draw = std::chrono::duration<double, std::milli>(drawn - planned).count();
          if (request.inspector && frame == 0) inspector->Toggle();
          inspector->Draw(world, hub, timings);
        }
#endif
        ++frame;
        const bool lastFrame = request.frames > 0 && frame >= request.frames;
        if (takeScreenshot || (lastFrame && !request.screenshot.empty())) {
          const std::filesystem::path path =
              lastFrame && !request.screenshot.empty()
                  ? request.screenshot
                  : std::filesystem::path("lancer-screenshot-" + std::to_string(++screenshots) + ".png");
          const std::vector<std::uint8_t> pixels = device.ReadPixels(pixelWidth, pixelHeight);
          if (Status written = WritePng(path, pixelWidth, pixelHeight, pixels); written) {
            out << "play: screenshot " << path.string() << "\n";
          } else {
            // The game goes on; the run ends with the failure said in its status.
            err << "play: " << written.GetError().message << "\n";
            status = 1;
          }
        }
        SDL_GL_SwapWindow(window);
        if (lastFrame) quit = true;

        // Pacing at the engine's target frame rate, vsync or not.
        const int rate =
            world.GetTime().TargetFrameRate() > 0 ? world.GetTime().TargetFrameRate() : kDefaultFrameRate;
        const auto due =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        std::this_thread::sleep_until(due);
      }
      if (trace) trace->Finish();
      out << "play: " << frame << " frames, " << presses << " pointer presses";
#if LANCER_HAVE_IMGUI
      if (inspector) out << ", inspector shown " << inspector->FramesShown() << " frames";
#endif
      out << "\n";
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return status;
}

}  // namespace lancer::desktop
