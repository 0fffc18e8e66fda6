#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/tween.h"

namespace lancer::engine {
class World;
}

namespace lancer::tween {

/// Build it completely, then let it run: members can be added only before the sequence's first update
/// and before it is itself put into another sequence. A member keeps its own delay, loops and ease; its
/// own update mode and pause state are ignored. The sequence's loops and delay apply to the whole
/// timeline, which it plays linearly (its own ease is ignored).
///
/// When the timeline moves forward, members reached get updated in order of their place (so a member
/// reads its start value after the ones before it have ended), and callbacks – inserted ones and the
/// members' OnStart/OnComplete – fire as the playhead passes them. When it moves backward (the second
/// half of a yoyo, or the jump back of a restart loop) members are set back in reverse order and no
/// callback fires. If any member's target is destroyed the whole sequence is killed quietly.
class Sequence final : public Tween {
 public:
  explicit Sequence(TweenSystem& system);

  /// Puts `tween` at the end of the timeline and takes it over: it is no longer updated on its own, and
  /// its handle reads none once the sequence is gone. Refused with an error (nothing changes) when the
  /// tween was already updated, is nested, or is this sequence, or when this sequence cannot be edited.
  Sequence& Append(Tween& tween);
  /// Puts `tween` at the same place as the tween appended, joined or inserted last (0 if none).
  Sequence& Join(Tween& tween);
  /// Puts `tween` at `atSeconds` (negative reads as 0) on the timeline.
  Sequence& Insert(float atSeconds, Tween& tween);
  /// Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Adds `seconds` of nothing at the start, moving everything else later.
  Sequence& PrependInterval(float seconds);
  /// Calls `callback` when the playhead reaches the current end of the timeline.
  Sequence& AppendCallback(std::function<void()> callback);
  /// Calls `callback` when the playhead reaches `atSeconds`.
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  // Tween's settings, returning the sequence so that building can go on in the same chain.
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::kRestart) {
    return Chain(Tween::SetLoops(loops, type));
  }
  Sequence& SetUpdate(UpdateMode mode, bool ignoreTimeScale = false) {
    return Chain(Tween::SetUpdate(mode, ignoreTimeScale));
  }
  Sequence& SetTarget(engine::Object& target) { return Chain(Tween::SetTarget(target)); }
  Sequence& OnStart(std::function<void()> callback) { return Chain(Tween::OnStart(std::move(callback))); }
  Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
  Sequence& OnComplete(std::function<void()> callback) {
    return Chain(Tween::OnComplete(std::move(callback)));
  }

 private:
  struct Entry {
    double start;
    double span;
    std::unique_ptr<Tween> tween;    // a member, or
    std::function<void()> callback;  // a callback (span 0)
  };

  void Render(const Segment& segment) override;
  bool LostTarget() const override;

  Sequence& Chain(Tween&) { return *this; }
  bool CanEdit() const;
  bool Accepts(Tween& tween) const;
  Sequence& Place(double start, Tween& tween);
  void AddEntry(Entry entry);

  std::vector<Entry> entries_;  // by start time, then in the order added
  double lastStart_ = 0;
};

/// A new empty sequence in `world`. Main thread only.
Sequence& CreateSequence(engine::World& world);

}  // namespace lancer::tween
