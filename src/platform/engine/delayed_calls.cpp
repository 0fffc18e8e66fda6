#include "platform/engine/delayed_calls.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/guarded_call.h"
#include "platform/log/log.h"

namespace lancer::engine {
namespace {

// Only the due time is compared: calls are appended in scheduling order and both the sort and the merge
// are stable, so equal due times stay in scheduling order. A function object so that it inlines.
constexpr auto Earlier = [](const DelayedCalls::Due& a, const DelayedCalls::Due& b) { return a.due < b.due; };

// Bits of a due time that sort as the number does (due times are never negative).
std::uint64_t SortKey(double due) {
  return std::bit_cast<std::uint64_t>(due + 0.0);
}

// Stable least-significant-digit radix sort on the due time: a large batch of new calls (a level's
// worth of timers at once) is what dominates the cost of a comparison sort here.
void SortByDue(std::vector<DelayedCalls::Due>& items, std::vector<DelayedCalls::Due>& scratch) {
  if (items.size() < 64) {
    std::stable_sort(items.begin(), items.end(), Earlier);
    return;
  }
  scratch.resize(items.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<std::size_t, 257> offsets{};
    for (const auto& item : items) ++offsets[((SortKey(item.due) >> shift) & 0xff) + 1];
    // A digit all keys share moves nothing; the high digits of nearby times usually are.
    if (std::find(offsets.begin() + 1, offsets.end(), items.size()) != offsets.end()) continue;
    for (std::size_t digit = 1; digit < offsets.size(); ++digit) offsets[digit] += offsets[digit - 1];
    for (const auto& item : items) scratch[offsets[(SortKey(item.due) >> shift) & 0xff]++] = item;
    items.swap(scratch);
  }
}

}  // namespace

void DelayedCalls::Schedule(Component& owner, std::string_view method, double due) {
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Call& call = calls_[slot];
  ++call.generation;
  call.pending = true;
  call.owner = Ref<Component>(owner);
  call.method.assign(method);
  call.ownerIndex = static_cast<std::uint32_t>(owner.pendingCalls_.size());
  owner.pendingCalls_.push_back(slot);
  incoming_.push_back({due, slot, call.generation});
}

void DelayedCalls::Release(Component& owner, std::uint32_t slot) {
  auto& slots = owner.pendingCalls_;
  const std::uint32_t index = calls_[slot].ownerIndex;
  slots[index] = slots.back();
  calls_[slots[index]].ownerIndex = index;
  slots.pop_back();
  calls_[slot].pending = false;
  calls_[slot].owner.Reset();
  freeSlots_.push_back(slot);
}

void DelayedCalls::Cancel(Component& owner, std::string_view method) {
  // Copy: Release reorders the owner's list.
  const std::vector<std::uint32_t> slots = owner.pendingCalls_;
  for (std::uint32_t slot : slots) {
    if (calls_[slot].method == method) Release(owner, slot);
  }
}

void DelayedCalls::CancelAll(Component& owner) {
  while (!owner.pendingCalls_.empty()) Release(owner, owner.pendingCalls_.back());
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view method) const {
  return std::any_of(owner.pendingCalls_.begin(), owner.pendingCalls_.end(),
                     [&](std::uint32_t slot) { return calls_[slot].method == method; });
}

bool DelayedCalls::HasAny(const Component& owner) const {
  return !owner.pendingCalls_.empty();
}

void DelayedCalls::MergeIncoming() {
  SortByDue(incoming_, scratch_);
  if (queue_.empty()) {
    queue_.swap(incoming_);
    incoming_.clear();
    return;
  }
  const auto oldEnd = static_cast<std::ptrdiff_t>(queue_.size());
  queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
  // New calls usually come after everything pending, so only the overlapping tail needs merging.
  const auto first =
      std::upper_bound(queue_.begin() + static_cast<std::ptrdiff_t>(head_), queue_.begin() + oldEnd,
                       queue_[static_cast<std::size_t>(oldEnd)], Earlier);
  std::inplace_merge(first, queue_.begin() + oldEnd, queue_.end(), Earlier);
  incoming_.clear();
}

void DelayedCalls::RunDue(double now) {
  // Calls queued while this runs land in `incoming_` and wait for the next run.
  if (!incoming_.empty()) MergeIncoming();
  std::string method;
  while (head_ < queue_.size() && queue_[head_].due <= now) {
    const Due due = queue_[head_++];
    Call& call = calls_[due.slot];
    if (!call.pending || call.generation != due.generation) continue;  // cancelled
    // A component's destruction cancels its calls, so a pending call's owner is alive.
    Component& owner = *call.owner;
    method.swap(call.method);
    Release(owner, due.slot);
    bool bound = true;
    GuardedCall(owner, method, [&] { bound = owner.CallMethod(method); });
    if (!bound) {
      log::Error("Trying to Invoke method: " + owner.GetGameObject().Name() + "." + method +
                 " couldn't be called.");
    }
  }
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  } else if (head_ > 64 && head_ * 2 > queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace lancer::engine
