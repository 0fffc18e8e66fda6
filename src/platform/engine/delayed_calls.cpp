#include "platform/engine/delayed_calls.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace lancer::engine {
namespace {

template <class T>
bool Earlier(const T& a, const T& b) {
  return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
}

// A four-way min-heap: half the depth of a binary heap, which is what the cost of popping is made of.
constexpr std::size_t kArity = 4;

template <class T>
void SiftUp(std::vector<T>& heap, std::size_t index) {
  T moving = heap[index];
  while (index > 0) {
    const std::size_t parent = (index - 1) / kArity;
    if (!Earlier(moving, heap[parent])) break;
    heap[index] = heap[parent];
    index = parent;
  }
  heap[index] = moving;
}

template <class T>
void PopFront(std::vector<T>& heap) {
  T moving = heap.back();
  heap.pop_back();
  const std::size_t size = heap.size();
  if (size == 0) return;
  std::size_t index = 0;
  while (true) {
    const std::size_t first = index * kArity + 1;
    if (first >= size) break;
    std::size_t best = first;
    const std::size_t last = std::min(first + kArity, size);
    for (std::size_t child = first + 1; child < last; ++child) {
      if (Earlier(heap[child], heap[best])) best = child;
    }
    if (!Earlier(heap[best], moving)) break;
    heap[index] = heap[best];
    index = best;
  }
  heap[index] = moving;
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
  const std::uint64_t sequence = nextSequence_++;
  Call& call = calls_[slot];
  call.sequence = sequence;
  call.owner = Ref<Component>(owner);
  call.method.assign(method);
  owner.pendingCalls_.push_back(slot);
  heap_.push_back({due, sequence, slot});
  SiftUp(heap_, heap_.size() - 1);
}

void DelayedCalls::Release(Component& owner, std::uint32_t slot) {
  auto& slots = owner.pendingCalls_;
  auto found = std::find(slots.begin(), slots.end(), slot);
  *found = slots.back();
  slots.pop_back();
  calls_[slot].sequence = 0;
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

bool DelayedCalls::HasAny(const Component& owner) const { return !owner.pendingCalls_.empty(); }

void DelayedCalls::RunDue(double now) {
  const std::uint64_t limit = nextSequence_;
  // Calls queued during this run are due no earlier than `now` and sort after every older call of the
  // same due time, so the first one at the top ends the run.
  std::string method;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().sequence < limit) {
    const Due due = heap_.front();
    PopFront(heap_);

    Call& call = calls_[due.slot];
    if (call.sequence != due.sequence) continue;  // cancelled
    // A component's destruction cancels its calls, so a pending call's owner is alive.
    Component& owner = *call.owner;
    method.swap(call.method);
    Release(owner, due.slot);
    if (!owner.CallMethod(method)) {
      log::Error("Trying to Invoke method: " + owner.GetGameObject().Name() + "." + method +
                 " couldn't be called.");
    }
  }
}

}  // namespace lancer::engine
