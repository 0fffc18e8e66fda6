#pragma once
// A handle to work that finishes later (a scene load, a service call), which routines can wait for.

#include <memory>

namespace lancer::engine {

/// Shared between the side doing the work and the sides waiting for it. Main thread only.
class AsyncOperation {
 public:
  /// A new, unfinished operation.
  AsyncOperation() : state_(std::make_shared<State>()) {}

  bool IsDone() const { return state_->done; }
  /// 0 to 1.
  float Progress() const { return state_->progress; }

  void SetProgress(float progress) { state_->progress = progress; }
  void Complete() {
    state_->progress = 1;
    state_->done = true;
  }

 private:
  struct State {
    bool done = false;
    float progress = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace lancer::engine
