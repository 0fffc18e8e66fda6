#pragma once
// The developer's inspector of `lancer play` (F1): Dear ImGui windows over the game showing the remote
// values, the hub's switches, timers and placement names, both ad controllers' states, the live feed of
// the simulated services, the level's objects and the lancer's flags, and the frame's timings.

#include <deque>
#include <memory>
#include <string>

#include <SDL.h>

namespace lancer::engine {
class World;
}
namespace lancer::services {
class ServiceHub;
}

namespace lancer::desktop {

/// Milliseconds of the last frame's parts.
struct FrameTimings {
  double frame = 0;      // wall time from one frame to the next
  double step = 0;       // the world's step (game, physics, services)
  double physics = 0;    // the physics' fixed steps within `step`, without the game's contact handlers
  int physicsSteps = 0;  // fixed steps this frame (0 when the frame was shorter than one)
  double plan = 0;       // laying out the draw (CPU)
  double draw = 0;       // issuing the draw to the driver
};

/// Lives on the window's thread with its GL context current; one per window.
class Inspector {
 public:
  /// Null with `error` set when ImGui's SDL2 or OpenGL 3 backend does not start.
  static std::unique_ptr<Inspector> Create(SDL_Window* window, void* glContext, std::string& error);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  void Toggle() { visible_ = !visible_; }
  bool Visible() const { return visible_; }
  /// Passes an event to ImGui; true when a visible inspector takes it (the pointer is over one of its
  /// windows, or it has the keyboard), so the game must not see it.
  bool ProcessEvent(const SDL_Event& event);
  /// Lays out and draws the windows into the bound framebuffer, when visible. `hub` null: no services.
  void Draw(engine::World& world, services::ServiceHub* hub, const FrameTimings& timings);
  /// Frames drawn while visible (for the smoke test).
  int FramesShown() const { return framesShown_; }

 private:
  Inspector() = default;
  void Services(engine::World& world, services::ServiceHub& hub);
  void Level(engine::World& world);
  void Store(engine::World& world);

  bool visible_ = false;
  int framesShown_ = 0;
  std::size_t feedCursor_ = 0;
  std::deque<std::string> feed_;
  std::deque<float> frameHistory_;
};

}  // namespace lancer::desktop
