#pragma once
// Delayed calls of a component's bound methods by name, in game time.

#include <cstdint>
#include <deque>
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
  DelayedCalls() = default;
  // The name table holds views into itself.
  DelayedCalls(const DelayedCalls&) = delete;
  DelayedCalls& operator=(const DelayedCalls&) = delete;

  /// Queues `method` of `owner` to run when game time reaches `due`.
  void Schedule(Component& owner, std::string_view method, double due);
  void Cancel(Component& owner, std::string_view method);
  void CancelAll(Component& owner);
  bool IsPending(const Component& owner, std::string_view method) const;
  bool HasAny(const Component& owner) const;
  std::size_t PendingCount() const { return calls_.size() - freeSlots_.size(); }

  /// Runs every call due at `now` that was queued before this run began; calls queued while it runs
  /// wait for the next run.
  void RunDue(double now);

 private:
  // A pending call lives in a slot; the component keeps the numbers of its slots, so cancelling and
  // asking by name look only at that component's calls.
  struct Call {
    std::uint32_t generation = 0;  // bumped on every reuse, so queue entries of an earlier use are stale
    std::uint32_t ownerIndex = 0;  // position in the owner's list of slots
    std::uint32_t method = 0;      // in names_
    bool pending = false;
    Ref<Component> owner;
  };

 public:
  /// A call's place in the queue. Internal.
  struct Due {
    double due;
    std::uint32_t slot;
    std::uint32_t generation;
  };

 private:
  void Release(Component& owner, std::uint32_t slot);
  std::uint32_t NameNumber(std::string_view method);
  void MergeIncoming();

  std::vector<Call> calls_;
  // Method names by number, so that a call carries no text of its own; a deque, so a name stays put
  // while its method runs and schedules calls by new names.
  std::deque<std::string> names_;
  std::unordered_map<std::string_view, std::uint32_t> nameNumbers_;  // views into names_
  std::uint32_t lastName_ = 0;  // names_ is usually asked for the same name again
  std::vector<std::uint32_t> freeSlots_;
  // Pending calls sorted by due time, equal times in scheduling order, from `head_` on; entries whose
  // slot was released or reused since are skipped.
  // New calls wait unsorted in `incoming_` until the next run sorts them in.
  std::vector<Due> queue_;
  std::size_t head_ = 0;
  std::vector<Due> incoming_;
  std::vector<Due> scratch_;  // kept to spare the sort an allocation per run
};

}  // namespace lancer::engine
