#pragma once
// Headless world for tests: steps frames with a fixed real delta and records hook calls.

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::testing {

/// A World plus a log capture, stepped by hand.
class TestWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  engine::World& World() { return world_; }
  log::ScopedCapture& Log() { return log_; }

  void StepFrames(int frames, double realDelta = kFrame) {
    for (int i = 0; i < frames; ++i) world_.StepFrame(realDelta);
  }
  /// Steps whole frames until at least `realSeconds` more real time has passed.
  void StepSeconds(double realSeconds, double realDelta = kFrame) {
    const double end = world_.GetTime().RealTime() + realSeconds - 1e-9;
    while (world_.GetTime().RealTime() < end) world_.StepFrame(realDelta);
  }

 private:
  log::ScopedCapture log_;
  engine::World world_;
};

/// A journal of "who:what" lines shared by recording components.
using Journal = std::vector<std::string>;

/// Records every lifecycle hook as "<object name>:<hook>".
class Recorder : public engine::Component {
 public:
  explicit Recorder(Journal& journal) : journal_(&journal) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

  void Note(const std::string& what) { journal_->push_back(GetGameObject().Name() + ":" + what); }

 private:
  Journal* journal_;
};

}  // namespace lancer::testing
