#include "platform/engine/delayed_calls.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace lancer::engine {
namespace {

bool Later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

}  // namespace

std::uint64_t DelayedCalls::KeyOf(const Component& owner) {
  const Handle handle = owner.GetHandle();
  return (std::uint64_t{handle.index} << 32) | handle.generation;
}

void DelayedCalls::Schedule(Component& owner, std::string_view method, double due) {
  const std::uint64_t sequence = nextSequence_++;
  heap_.push_back({due, sequence});
  std::push_heap(heap_.begin(), heap_.end(), [](const Due& a, const Due& b) { return Later(a, b); });
  calls_.emplace(sequence, Call{Ref<Component>(owner), std::string(method)});
  byOwner_[KeyOf(owner)].push_back(sequence);
}

void DelayedCalls::Cancel(const Component& owner, std::string_view method) {
  auto found = byOwner_.find(KeyOf(owner));
  if (found == byOwner_.end()) return;
  auto& sequences = found->second;
  std::erase_if(sequences, [&](std::uint64_t sequence) {
    auto call = calls_.find(sequence);
    if (call->second.method != method) return false;
    calls_.erase(call);
    return true;
  });
  if (sequences.empty()) byOwner_.erase(found);
}

void DelayedCalls::CancelAll(const Component& owner) {
  auto found = byOwner_.find(KeyOf(owner));
  if (found == byOwner_.end()) return;
  for (std::uint64_t sequence : found->second) calls_.erase(sequence);
  byOwner_.erase(found);
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view method) const {
  auto found = byOwner_.find(KeyOf(owner));
  if (found == byOwner_.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](std::uint64_t sequence) { return calls_.at(sequence).method == method; });
}

bool DelayedCalls::HasAny(const Component& owner) const { return byOwner_.contains(KeyOf(owner)); }

void DelayedCalls::Forget(std::uint64_t ownerKey, std::uint64_t sequence) {
  auto found = byOwner_.find(ownerKey);
  if (found == byOwner_.end()) return;
  auto& sequences = found->second;
  sequences.erase(std::find(sequences.begin(), sequences.end(), sequence));
  if (sequences.empty()) byOwner_.erase(found);
}

void DelayedCalls::RunDue(double now) {
  const std::uint64_t limit = nextSequence_;
  auto later = [](const Due& a, const Due& b) { return Later(a, b); };
  // Calls queued during this run are due no earlier than `now` and sort after every older call of the
  // same due time, so the first one at the top ends the run.
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().sequence < limit) {
    const std::uint64_t sequence = heap_.front().sequence;
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();

    auto found = calls_.find(sequence);
    if (found == calls_.end()) continue;  // cancelled
    Call call = std::move(found->second);
    calls_.erase(found);
    Component* owner = call.owner.Get();
    if (!owner) continue;  // the owner's pending list went with it
    Forget(KeyOf(*owner), sequence);
    if (!owner->CallMethod(call.method)) {
      log::Error("Trying to Invoke method: " + owner->GetGameObject().Name() + "." + call.method +
                 " couldn't be called.");
    }
  }
}

}  // namespace lancer::engine
