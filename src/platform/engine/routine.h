#pragma once
// Timed routines: C++20 coroutines that a component starts and the world resumes.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitForSeconds{0.12f};
//       ...
//     }
//   }
//   StartRoutine("Blink", Blink());
//
// A routine runs at once up to its first wait, then resumes in the frame phase its wait names. It ends
// when its body returns, when it is stopped by name, when its component is destroyed and when its object
// is deactivated. A routine may `co_await` another Routine, which then runs to its end first.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/async_operation.h"

namespace lancer::engine {

/// What a suspended routine waits for.
struct Wait {
  enum class Kind { kNextFrame, kGameSeconds, kRealSeconds, kEndOfFrame, kCondition, kOperation };
  Kind kind = Kind::kNextFrame;
  double seconds = 0;  // for the seconds kinds: length of the wait, turned into a deadline on suspension
  std::function<bool()> condition;
  AsyncOperation operation;
};

namespace detail {
/// State shared by a routine and the routines it awaits; the scheduler reads it.
struct RoutineState {
  std::coroutine_handle<> leaf;  // innermost running frame: the one to resume
  Wait wait;
  bool failed = false;
};
}  // namespace detail

/// The return type of a timed routine. Owns its coroutine frame until handed to StartRoutine.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state;
    std::coroutine_handle<> parent;  // set when awaited by another routine

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ResumeParent {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
          promise_type& promise = self.promise();
          if (promise.parent && !promise.state->failed) {
            promise.state->leaf = promise.parent;
            return promise.parent;
          }
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return ResumeParent{};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  /// Awaiting a routine runs it in place until it ends; its waits become the awaiter's.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
    handle_.promise().state = awaiting.promise().state;
    handle_.promise().parent = awaiting;
    awaiting.promise().state->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

  /// Releases the frame to the scheduler. Internal.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
/// Awaiter shared by the wait types: records the wait and suspends.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) { routine.promise().state->wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter MakeWait(Wait::Kind kind, double seconds = 0) {
  Wait wait;
  wait.kind = kind;
  wait.seconds = seconds;
  return {std::move(wait)};
}
}  // namespace detail

/// Resumes in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() {
  return detail::MakeWait(Wait::Kind::kNextFrame);
}
/// Resumes once `seconds` of game time have passed; never while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return detail::MakeWait(Wait::Kind::kGameSeconds, seconds);
}
/// Resumes once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return detail::MakeWait(Wait::Kind::kRealSeconds, seconds);
}
/// Resumes at the end of this frame, after LateUpdate (or the next frame's end if already there).
inline detail::WaitAwaiter EndOfFrame() {
  return detail::MakeWait(Wait::Kind::kEndOfFrame);
}
/// Resumes in the first later frame in which `condition` is true; checked once per frame after Update.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  detail::WaitAwaiter awaiter = detail::MakeWait(Wait::Kind::kCondition);
  awaiter.wait.condition = std::move(condition);
  return awaiter;
}
/// Resumes in the first later frame after `operation` is done.
inline detail::WaitAwaiter WaitFor(AsyncOperation operation) {
  detail::WaitAwaiter awaiter = detail::MakeWait(Wait::Kind::kOperation);
  awaiter.wait.operation = std::move(operation);
  return awaiter;
}

}  // namespace lancer::engine
