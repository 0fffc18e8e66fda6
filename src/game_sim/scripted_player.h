#pragma once
// The player's hand in a game run: pointer presses and releases, drags spread over frames, whole shots
// ("swings") steered towards an aim angle, and button presses by name, all fed to the world as a device
// would feed them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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

/// The finger's envelope, which every swing keeps: at most this much pointer motion in one frame of 1/60 s,
/// in pixels of the 1080×1920 reference screen (1,200 px/s, a brisk but ordinary finger)...
inline constexpr double kFingerPixelsPerFrame = 20;
/// ...and the pointer this far inside the screen's edges, in reference pixels, for the whole drag.
inline constexpr double kFingerEdgeMargin = 24;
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
    // What the finger did, in reference pixels: path length, fastest frame (per second), where it went.
    glm::dvec2 pressAt{0, 0};
    double path = 0;
    double fastest = 0;
    glm::dvec2 low{0, 0}, high{0, 0};
    bool atEdge = false;  // the next motion would have left the screen: the finger lifts there
    bool direct = false;  // the player's Direct aim option was on when the swing started
  };

  glm::dvec2 TouchAreaCentre(engine::World& world) const;
  void Down(engine::World& world, glm::dvec2 at);
  void Up(engine::World& world);
  void MoveBy(glm::dvec2 delta);
  std::optional<std::string> StartSwing(engine::World& world, const sim::Step& step);
  struct Motion {
    glm::dvec2 pixels{0, 0};  // screen pixels
    double delta = 0;         // the lancer's steering delta it makes
  };
  /// One frame of steering with the pivot's x axis along `across` (world); the pointer motion it makes.
  Motion Steer(engine::World& world, const lancers::PlayerArrowController& lancer, glm::dvec3 across,
               double error) const;
  /// kFingerEdgeMargin in screen pixels.
  double EdgeMargin() const;
  /// Screen pixels of horizontal motion per degree of turn under Direct aim (negative: right turns
  /// clockwise, to lower angles).
  double DirectPixelsPerDegree() const;
  /// One frame of a Direct aim swing: the motion that moves the lancer's target by the remaining angle.
  glm::dvec2 DirectSteer(const lancers::PlayerArrowController& lancer, double target) const;
  /// Where to press so that the drag to `target` stays inside the screen: the motion is planned frame by
  /// frame as the lancer would follow it, unblocked.
  glm::dvec2 PlanPress(engine::World& world, const lancers::PlayerArrowController& lancer,
                       double target) const;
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
