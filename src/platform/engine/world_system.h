#pragma once
// Facilities that the world steps at fixed points of its frame (value animations, physics, input, the
// animation pass, the simulated services).

namespace lancer::engine {

class World;

/// Where each world system runs within a phase of World::StepFrame: ascending, one table for the whole
/// engine so the frame order reads in one place. A system appears in every phase it overrides.
enum class SystemOrder : int {
  kInput = 10,             // the pointer and the input axes of this frame (input phase)
  kServices = 50,          // the simulated outside services' frame pass and its worker hand-overs
  kAppState = 51,          // the ad SDK's application-state notifier, after the services' pass
  kServicePassMark = 52,   // the scenario runner's marker of where the services' events go in the trace
  kConnectivity = 60,      // connectivity verdicts, after the services they read
  kAnimators = 80,         // animator states and clips (animation pass)
  kLookAt = 81,            // head look-at, after the animators posed the bones (animation pass)
  kParticles = 90,         // particle simulation, after everything that moved an emitter
  kValueAnimations = 100,  // value animations; their fixed-step ones move bodies before physics
  kPhysics = 200,          // the physics step, its write-back and contact callbacks
  kRenderSnapshot = 300,   // the frame's draw list, after every system moved what it draws
  kAudio = 310,            // the headless mix of this frame's audio, and the haptics record
};

/// A per-world facility created on first use through World::GetSystem<T>(). T must be constructible
/// from World& and declare `static constexpr SystemOrder kStepOrder`. A pass that throws is logged and
/// ends that system's pass for the frame; the frame goes on. Main thread only.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;

  /// Once per fixed step, after every component's FixedUpdate.
  virtual void FixedStep() {}
  /// Once per frame after the fixed steps and before Start and Update: this frame's input.
  virtual void InputStep() {}
  /// Once per frame, after Update, delayed calls and resumed routines.
  virtual void FrameUpdate() {}
  /// Once per frame after FrameUpdate and before LateUpdate: animators pose their objects, then
  /// look-at hooks adjust the posed bones.
  virtual void AnimationPass() {}
  /// Once per frame after LateUpdate and the end-of-frame routines, before deferred destroys.
  virtual void EndOfFrame() {}
  /// Each time the app is told it went to the background (true) or came back (false), after every live
  /// component's OnApplicationPause.
  virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace lancer::engine
