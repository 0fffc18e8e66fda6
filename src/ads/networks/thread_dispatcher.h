#pragma once
// The main-thread action queue: ad SDK callbacks that arrive on other threads hand their work to the
// main thread through it. One process-wide first-in-first-out queue; the hub drains it after every
// frame's updates.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace lancer::ads {

/// Instances carry no data; the hub keeps one only to call ExecuteEvents on it.
class ThreadDispatcher {
 public:
  using Action = std::function<void()>;

  /// Appends `action` (an empty one is accepted and skipped when drained). Any thread; blocks only for
  /// the queue's lock, which a drain holds while it runs actions.
  static void Enqueue(Action action);

  /// Runs every queued action in order, each inside a guard that reports a failure and goes on. An
  /// action may enqueue: what it adds runs later in the same pass. With nothing queued it takes no lock.
  /// Main thread only.
  void ExecuteEvents();

  /// Drops everything queued (a new app run in the same process). Any thread.
  static void Clear();

 private:
  static void Report(const std::string& message);

  // The lock is re-entrant: an action running under it may enqueue.
  static inline std::recursive_mutex lock_;
  static inline std::deque<Action> adEventsQueue;
  static inline std::atomic<bool> adEventsQueueEmpty{true};
};

}  // namespace lancer::ads
