#pragma once
// Delayed calls of a component's bound methods by name, in game time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/ref.h"

namespace lancer::engine {

class Component;

/// The world's queue of pending delayed calls, ordered by due time, then by scheduling order.
/// Main thread only.
class DelayedCalls {
 public:
  /// Queues `method` of `owner` to run when game time reaches `due`.
  void Schedule(Component& owner, std::string_view method, double due);
  void Cancel(const Component& owner, std::string_view method);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view method) const;
  bool HasAny(const Component& owner) const;
  std::size_t PendingCount() const { return calls_.size(); }

  /// Runs every call due at `now` that was queued before this run began; calls queued while it runs
  /// wait for the next run. Calls of destroyed components are dropped.
  void RunDue(double now);

 private:
  struct Due {
    double due;
    std::uint64_t sequence;
  };
  struct Call {
    Ref<Component> owner;
    std::string method;
  };
  static std::uint64_t KeyOf(const Component& owner);
  void Forget(std::uint64_t ownerKey, std::uint64_t sequence);

  std::vector<Due> heap_;  // min-heap on (due, sequence); cancelled entries are skipped when popped
  std::unordered_map<std::uint64_t, Call> calls_;  // by sequence: the calls still pending
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byOwner_;  // sequences per owner
  std::uint64_t nextSequence_ = 0;
};

}  // namespace lancer::engine
