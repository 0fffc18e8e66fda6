#pragma once
// Facilities that the world steps at fixed points of its frame (value animations, physics).

namespace lancer::engine {

class World;

/// A per-world facility created on first use through World::GetSystem<T>(). T must be constructible
/// from World& and declare `static constexpr int kStepOrder`: systems run in ascending order within each
/// phase. Main thread only.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;

  /// Once per fixed step, after every component's FixedUpdate.
  virtual void FixedStep() {}
  /// Once per frame, after Update, delayed calls and resumed routines.
  virtual void FrameUpdate() {}
  /// Each time the app is told it went to the background (true) or came back (false), after every live
  /// component's OnApplicationPause.
  virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace lancer::engine
