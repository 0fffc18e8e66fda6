#pragma once
// Keeps the running routines of a world and resumes them in their frame phases.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace lancer::engine {

class Component;
class Time;

/// Main thread only. Never destroys a frame that is executing: stopping a routine from inside itself (or
/// from something it calls) marks it, and the frame goes away once it has suspended.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` up to its first wait and keeps it if it did not end there.
  void Start(Component& owner, std::string name, Routine routine);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  std::size_t RunningCount() const;

  /// After Update: resumes every routine whose wait (other than end of frame) is over.
  void ResumeFrameWaits() { Resume(false); }
  /// After LateUpdate: resumes every routine waiting for the end of the frame.
  void ResumeEndOfFrameWaits() { Resume(true); }
  /// Destroys the frames of stopped and finished routines. Call when none is executing.
  void Sweep();

 private:
  struct Entry {
    Routine::Handle root;
    std::shared_ptr<detail::RoutineState> state;
    Ref<Component> owner;
    const Component* ownerAddress;  // identity for Stop, valid while the owner lives
    std::string name;
    double deadline = 0;
    std::int64_t suspendedFrame = 0;
    bool stopped = false;
    bool executing = false;
  };

  void Resume(bool endOfFrame);
  bool IsReady(const Entry& entry, bool endOfFrame) const;
  /// Runs the entry until it waits again or ends; returns false when it has ended.
  bool Step(std::size_t index);

  const Time& time_;
  std::vector<Entry> entries_;
};

}  // namespace lancer::engine
