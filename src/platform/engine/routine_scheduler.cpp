/*
 * Drives coroutines on behalf of components: Start runs a routine to its first wait, and Resume
 * steps those whose wait is over. Stopping only marks an entry; Resume ends with Sweep, which
 * destroys the marked frames, so indices hold while the list is walked.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/component.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"

namespace lancer::engine {

// Called while the exception is being handled, so the bare throw can rethrow it to reach its
// message. The failed flag sits in the state shared with awaiting routines: final_suspend then
// skips the parent, and the whole chain ends.
void Routine::promise_type::unhandled_exception() {
  state->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("A routine ended with an exception: ") + e.what());
  } catch (...) {
    log::Error("A routine ended with an unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) entry.root.destroy();
}

void RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return;
  auto state = std::make_shared<detail::RoutineState>();
  state->leaf = root;
  // Must precede the first resume, because waits and failures are written through this pointer.
  root.promise().state = state;
  entries_.push_back(Entry{root, std::move(state), Ref<Component>(owner), &owner, std::move(name)});
  if (!Step(entries_.size() - 1)) entries_[entries_.size() - 1].stopped = true;
}

bool RoutineScheduler::Step(std::size_t index) {
  entries_[index].executing = true;
  // The leaf, not the root, is resumed: with nested routines the root is suspended until the inner
  // one ends.
  std::coroutine_handle<> leaf = entries_[index].state->leaf;
  leaf.resume();
  // The routine may have started others, so `entries_` may have moved.
  Entry& entry = entries_[index];
  entry.executing = false;
  if (entry.root.done() || entry.state->failed) return false;
  const Wait& wait = entry.state->wait;
  entry.suspendedFrame = time_.FrameCount();
  // Counted from this suspension, so lateness adds up: a 0.5 s loop due at 2.5 but resumed at 2.6
  // is next due at 3.1.
  if (wait.kind == Wait::Kind::kGameSeconds) entry.deadline = time_.GameTime() + wait.seconds;
  if (wait.kind == Wait::Kind::kRealSeconds) entry.deadline = time_.RealTime() + wait.seconds;
  return true;
}

bool RoutineScheduler::IsReady(const Entry& entry, bool endOfFrame) const {
  const Wait& wait = entry.state->wait;
  if (endOfFrame) return wait.kind == Wait::Kind::kEndOfFrame;
  // Even a zero-second wait or an already true condition holds until a later frame.
  if (wait.kind == Wait::Kind::kEndOfFrame || entry.suspendedFrame >= time_.FrameCount()) return false;
  switch (wait.kind) {
    case Wait::Kind::kNextFrame:
      return true;
    case Wait::Kind::kGameSeconds:
      return time_.GameTime() >= entry.deadline;
    case Wait::Kind::kRealSeconds:
      return time_.RealTime() >= entry.deadline;
    case Wait::Kind::kCondition:
      // An empty condition counts as met; calling it would throw.
      return !wait.condition || wait.condition();
    case Wait::Kind::kOperation:
      return wait.operation.IsDone();
    case Wait::Kind::kEndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(bool endOfFrame) {
  // Routines started during this pass wait for the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (entry.stopped) continue;
    if (!entry.owner) {
      entry.stopped = true;
      continue;
    }
    if (!IsReady(entry, endOfFrame)) continue;
    if (!Step(i)) entries_[i].stopped = true;
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  std::erase_if(entries_, [](Entry& entry) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so an executing entry
    // stays for a later sweep.
    if (!entry.stopped || entry.executing) return false;
    entry.root.destroy();
    return true;
  });
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
  for (Entry& entry : entries_) {
    // Names need not be unique: every routine of this owner with the name is marked.
    if (entry.ownerAddress == &owner && entry.name == name) entry.stopped = true;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (Entry& entry : entries_) {
    if (entry.ownerAddress == &owner) entry.stopped = true;
  }
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    // A stopped entry awaiting its sweep no longer counts as running.
    return !entry.stopped && entry.ownerAddress == &owner && entry.name == name;
  });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.stopped; }));
}

}  // namespace lancer::engine
