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

// Stable bucket sort on the due time: a large batch of new calls (a level's worth of timers at once) is
// what dominates the cost of a comparison sort here. One pass spreads the calls over buckets by the top
// bits of their time; each bucket, a handful of calls for spread-out times, is then sorted on its own.
void SortByDue(std::vector<DelayedCalls::Due>& items, std::vector<DelayedCalls::Due>& scratch) {
  if (items.size() < 64) {
    std::stable_sort(items.begin(), items.end(), Earlier);
    return;
  }
  std::uint64_t low = UINT64_MAX;
  std::uint64_t high = 0;
  for (const auto& item : items) {
    const std::uint64_t key = SortKey(item.due);
    low = std::min(low, key);
    high = std::max(high, key);
  }
  if (low == high) return;  // one time for all: already in scheduling order
  constexpr int kBucketBits = 12;
  const int width = std::bit_width(high - low);
  const int shift = width > kBucketBits ? width - kBucketBits : 0;
  const std::size_t buckets = static_cast<std::size_t>((high - low) >> shift) + 1;
  std::array<std::uint32_t, (1u << kBucketBits) + 1> ends{};
  for (const auto& item : items) ++ends[((SortKey(item.due) - low) >> shift) + 1];
  for (std::size_t bucket = 1; bucket <= buckets; ++bucket) ends[bucket] += ends[bucket - 1];
  scratch.resize(items.size());
  for (const auto& item : items) scratch[ends[(SortKey(item.due) - low) >> shift]++] = item;
  items.swap(scratch);
  // Bucket b now ends at ends[b] and starts where bucket b - 1 ends.
  std::uint32_t begin = 0;
  for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
    const std::uint32_t end = ends[bucket];
    const auto first = items.begin() + begin;
    const auto last = items.begin() + end;
    if (end - begin > 32) {
      std::stable_sort(first, last, Earlier);
    } else {
      for (auto next = first + (end > begin ? 1 : 0); next < last; ++next) {
        const DelayedCalls::Due moving = *next;
        auto hole = next;
        for (; hole != first && moving.due < (hole - 1)->due; --hole) *hole = *(hole - 1);
        *hole = moving;
      }
    }
    begin = end;
  }
}

constexpr std::size_t kCallsAhead = 16;
constexpr std::size_t kOwnersAhead = 8;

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
  const std::uint32_t name = NameNumber(method);
  Call& call = calls_[slot];
  ++call.generation;
  call.pending = true;
  call.owner = Ref<Component>(owner);
  call.method = name;
  call.ownerIndex = static_cast<std::uint32_t>(owner.pendingCalls_.size());
  owner.pendingCalls_.push_back(slot);
  incoming_.push_back({due, slot, call.generation});
}

std::uint32_t DelayedCalls::NameNumber(std::string_view method) {
  if (lastName_ < names_.size() && names_[lastName_] == method) return lastName_;
  auto found = nameNumbers_.find(method);
  if (found == nameNumbers_.end()) {
    names_.emplace_back(method);
    found = nameNumbers_.emplace(names_.back(), static_cast<std::uint32_t>(names_.size() - 1)).first;
  }
  lastName_ = found->second;
  return lastName_;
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
    if (names_[calls_[slot].method] == method) Release(owner, slot);
  }
}

void DelayedCalls::CancelAll(Component& owner) {
  while (!owner.pendingCalls_.empty()) Release(owner, owner.pendingCalls_.back());
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view method) const {
  return std::any_of(owner.pendingCalls_.begin(), owner.pendingCalls_.end(),
                     [&](std::uint32_t slot) { return names_[calls_[slot].method] == method; });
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
  while (head_ < queue_.size() && queue_[head_].due <= now) {
    // Calls and their owners lie scattered in memory: fetch those of the calls a few places ahead.
    if (head_ + kCallsAhead < queue_.size()) __builtin_prefetch(&calls_[queue_[head_ + kCallsAhead].slot]);
    if (head_ + kOwnersAhead < queue_.size()) {
      const Call& ahead = calls_[queue_[head_ + kOwnersAhead].slot];
      if (const Component* owner = ahead.owner.Get()) {
        __builtin_prefetch(owner);
        __builtin_prefetch(reinterpret_cast<const char*>(owner) + 64);
      }
    }
    const Due due = queue_[head_++];
    Call& call = calls_[due.slot];
    if (!call.pending || call.generation != due.generation) continue;  // cancelled
    // A component's destruction cancels its calls, so a pending call's owner is alive.
    Component& owner = *call.owner;
    const std::string& method = names_[call.method];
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
