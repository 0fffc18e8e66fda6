/*
 * Plays tweens and callbacks, kept sorted by start time, as one tween. The building methods check
 * CanEdit first, then add entries or stretch the duration, so the list is fixed once updates
 * begin. From then on Tween's loop logic hands Render one stretch of the timeline at a time, and
 * Render turns it into a local time for each member it touches.
 */
#include "platform/tween/sequence.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/tween/tween_system.h"

namespace lancer::tween {

Sequence::Sequence(TweenSystem& system) : Tween(system, 0) {}

// Both started_ and clock_ are needed: a sequence waiting out its delay has a running clock but
// has not started, and one restarted after it began has its clock back at 0 but stays started.
bool Sequence::CanEdit() const {
  if (parent_ || started_ || clock_ > 0) {
    log::Error("Sequence edit refused: the sequence has already been updated or put into another sequence");
    return false;
  }
  return true;
}

bool Sequence::Accepts(Tween& tween) const {
  const char* problem = nullptr;
  if (&tween == this) {
    problem = "a sequence cannot contain itself";
  } else if (tween.parent_) {
    problem = "the tween is already inside a sequence";
  } else if (tween.killed_) {
    problem = "the tween has been killed";
  } else if (tween.started_ || tween.clock_ > 0) {
    problem = "the tween has already been updated";
  } else if (tween.system_ != system_) {
    problem = "the tween belongs to another world";
  }
  if (problem) log::Error(std::string("Sequence refused a tween: ") + problem);
  return problem == nullptr;
}

Sequence& Sequence::Place(double start, Tween& tween) {
  if (!CanEdit() || !Accepts(tween)) return *this;
  if (tween.loops_ < 0) {
    if (tween.Endless()) log::Warning("An endless tween put into a sequence plays once");
    tween.loops_ = 1;
  }
  // Ownership moves only after the checks, so a refused tween stays with its system.
  std::unique_ptr<Tween> member = system_->Release(tween);
  member->parent_ = this;
  hasMembers_ = true;
  lastStart_ = start;
  const double span = member->Span();
  AddEntry({start, span, std::move(member), {}});
  return *this;
}

void Sequence::AddEntry(Entry entry) {
  SetDuration(std::max(duration_, entry.start + entry.span));
  // upper_bound lands behind entries with an equal start: a callback appended at 2 s runs before
  // the tween appended next, also at 2 s.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                             [](double start, const Entry& other) { return start < other.start; });
  entries_.insert(at, std::move(entry));
}

Sequence& Sequence::Append(Tween& tween) {
  return Place(duration_, tween);
}

Sequence& Sequence::Join(Tween& tween) {
  return Place(lastStart_, tween);
}

Sequence& Sequence::Insert(float atSeconds, Tween& tween) {
  return Place(std::max(0.0f, atSeconds), tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanEdit()) SetDuration(duration_ + std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanEdit()) return *this;
  const double shift = std::max(0.0f, seconds);
  for (Entry& entry : entries_) entry.start += shift;
  lastStart_ += shift;
  SetDuration(duration_ + shift);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (CanEdit()) AddEntry({duration_, 0, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (CanEdit()) AddEntry({std::max(0.0f, atSeconds), 0, nullptr, std::move(callback)});
  return *this;
}

void Sequence::Render(const Segment& segment) {
  if (segment.forward) {
    for (Entry& entry : entries_) {
      if (entry.start > segment.to) break;
      // An end equal to `from` counts only with includeFrom, so a callback at 1 s runs in the step
      // 0.5 to 1 and not again in 1 to 1.5.
      const double end = entry.start + entry.span;
      // Entries the playhead already left behind stay as they are.
      if (!(end > segment.from || (segment.includeFrom && end >= segment.from))) continue;
      if (entry.tween) {
        // The clamp puts a member that was jumped over on its end: start 1, span 2 and a step to 5
        // give 2, not 4.
        entry.tween->GotoNested(std::clamp(segment.to - entry.start, 0.0, entry.span), true, segment.fire);
      } else if (segment.fire && entry.callback) {
        Fire(entry.callback, "sequence");
      }
      if (RootKilled()) return;
    }
    return;
  }
  // Undone last to first, so the earliest member writes last: after x went 0 to 1 and then 1 to 2,
  // a rewind to 0 has to finish with the first tween's 0.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (!entry->tween || entry->start > segment.from || entry->start + entry->span < segment.to) continue;
    entry->tween->GotoNested(std::clamp(segment.to - entry->start, 0.0, entry->span), false, false);
    if (RootKilled()) return;
  }
}

bool Sequence::LostTarget() const {
  // Asking the members in turn also finds a lost target inside a nested sequence.
  if (Tween::LostTarget()) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& entry) { return entry.tween && entry.tween->LostTarget(); });
}

Sequence& CreateSequence(engine::World& world) {
  TweenSystem& system = TweenSystem::Of(world);
  return system.Add(std::make_unique<Sequence>(system));
}

}  // namespace lancer::tween
