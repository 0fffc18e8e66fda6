#pragma once
// The player's hand in a game run: pointer presses and releases, drags spread over frames, whole shots
// ("swings") steered towards an aim angle, and button presses by name, all fed to the world as a device
// would feed them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace lancer::engine {
class World;
}
namespace lancer::lancers {
class PlayerArrowController;
}
namespace lancer::sim {
struct Step;
class Trace;
}  // namespace lancer::sim

namespace lancer::game_sim {

/// Largest pointer motion of one frame a swing makes, in pixels of the 1080×1920 reference screen: a
/// fast flick of a finger.
inline constexpr double kFingerPixelsPerFrame = 80;
/// A swing stops steering when the aim is this close to its angle, in degrees.
inline constexpr double kSwingTolerance = 0.25;
/// A swing that has not reached its angle after this many seconds of steering releases where it is.
inline constexpr double kSwingSteerLimit = 5;

/// The aim angle of `lancer`: its pivot's rotation about the view axis, in degrees in (-180, 180].
double AimAngle(const lancers::PlayerArrowController& lancer);

/// One per run, outliving the launches. Main thread only.
class ScriptedPlayer {
 public:
  /// `screen`: the scenario's screen in pixels, which every position and motion is measured on.
  explicit ScriptedPlayer(std::array<double, 2> screen);

  /// Starts a player's step; the reason when it cannot be carried out (nothing then happens).
  std::optional<std::string> Run(engine::World& world, const sim::Step& step, sim::Trace& trace);
  /// Queues the coming frame's input: the running drags and swing.
  void BeforeFrame(engine::World& world, sim::Trace& trace);
  /// The world goes: running drags and a running swing end, the pointer is up.
  void LaunchEnding();

  /// A swing is being played.
  bool Swinging() const { return swing_.has_value(); }

 private:
  struct Drag {
    glm::dvec2 perFrame{0, 0};
    int framesLeft = 0;
  };
  struct Swing {
    std::string step;
    double target = 0;
    double hold = 0;
    int steerFrames = 0;
    int holdFrames = -1;  // frames still to hold; -1 while steering
    bool reached = false;
  };

  glm::dvec2 TouchAreaCentre(engine::World& world) const;
  void Down(engine::World& world, glm::dvec2 at);
  void Up(engine::World& world);
  void MoveBy(glm::dvec2 delta);
  std::optional<std::string> StartSwing(engine::World& world, const sim::Step& step);
  /// One frame of steering; the pointer motion it makes, in screen pixels.
  glm::dvec2 Steer(engine::World& world, lancers::PlayerArrowController& lancer, double error) const;
  void EndSwing(engine::World& world, sim::Trace& trace, lancers::PlayerArrowController* lancer);
  std::optional<std::string> Press(engine::World& world, const std::string& name);
  std::optional<std::string> FireEvent(engine::World& world, const std::string& id);

  glm::dvec2 screen_;
  glm::dvec2 pointer_{0, 0};
  glm::dvec2 queuedMotion_{0, 0};  // this frame's motion, queued as one move
  bool down_ = false;
  std::vector<Drag> drags_;
  std::optional<Swing> swing_;
};

}  // namespace lancer::game_sim
