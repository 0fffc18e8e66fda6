/*
 * Advances the world's root tweens in passes, one update mode at a time, while callbacks may add,
 * kill or nest tweens. During a pass the list only grows: ended tweens are flagged and released
 * ones leave an empty slot. The sweep after the outermost pass closes these gaps and keeps the
 * order.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.h"

namespace lancer::tween {

TweenSystem::~TweenSystem() = default;

void TweenSystem::Run(UpdateMode mode) {
  ++passDepth_;
  // Tweens added by callbacks land past `count` and wait for the next pass.
  const std::size_t count = tweens_.size();
  // Goes by index because a callback may add a tween and reallocate the vector; the tweens
  // themselves stay where they are on the heap.
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (!tween || tween->killed_ || tween->updateMode_ != mode) continue;
    // Comes before the pause check, so a paused tween still dies with its target.
    if (tween->MayHaveLostTarget() && tween->LostTarget()) {
      tween->killed_ = true;
      needsSweep_ = true;
      continue;
    }
    if (tween->paused_) continue;
    try {
      tween->Advance(DeltaFor(*tween, mode));
    } catch (const std::exception& e) {
      Fail(*tween, e.what());
    } catch (...) {
      Fail(*tween, "unknown exception");
    }
    if (tween->killed_) needsSweep_ = true;
  }
  --passDepth_;
  if (passDepth_ == 0 && needsSweep_) Sweep();
}

void TweenSystem::Fail(Tween& tween, std::string_view message) {
  // Its callbacks catch their own, so a getter or setter threw: it would throw again every update.
  log::Error("A value animation was killed: its getter or setter threw: " + std::string(message));
  // The throw may have left this set, and Sweep would then keep the killed tween forever.
  tween.busy_ = false;
  tween.killed_ = true;
}

double TweenSystem::DeltaFor(const Tween& tween, UpdateMode mode) const {
  const engine::Time& time = world_.GetTime();
  if (mode == UpdateMode::kFixed) {
    if (!tween.ignoreTimeScale_) return time.FixedDeltaTime();
    // A fixed step of 0.02 s at time scale 0.5 counts as 0.04 s; scale 0 gives 0 instead of a
    // division by zero.
    return time.TimeScale() > 0 ? time.FixedDeltaTime() / time.TimeScale() : 0.0;
  }
  return tween.ignoreTimeScale_ ? time.UnscaledDeltaTime() : time.DeltaTime();
}

std::unique_ptr<Tween> TweenSystem::Release(Tween& tween) {
  auto slot =
      std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& owned) { return owned.get() == &tween; });
  if (slot == tweens_.end()) return nullptr;
  std::unique_ptr<Tween> released = std::move(*slot);
  // During a pass the slot stays (empty) so that the pass's indices hold.
  if (passDepth_ > 0) {
    needsSweep_ = true;
  } else {
    tweens_.erase(slot);
  }
  return released;
}

void TweenSystem::Remove(Tween& tween) {
  // The caller must have set killed_, since Sweep drops nothing else but empty slots. A busy tween
  // is still running code of its own, so its memory has to outlast this call.
  if (passDepth_ > 0 || tween.busy_) {
    needsSweep_ = true;
    return;
  }
  auto slot =
      std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& owned) { return owned.get() == &tween; });
  if (slot != tweens_.end()) tweens_.erase(slot);
}

void TweenSystem::Sweep() {
  needsSweep_ = false;
  std::erase_if(tweens_, [&](const std::unique_ptr<Tween>& tween) {
    if (!tween) return true;
    // Raises the flag again, after the reset above, so that a later pass retries the tween kept
    // here.
    if (tween->killed_ && tween->busy_) needsSweep_ = true;
    return tween->killed_ && !tween->busy_;
  });
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                [](const auto& tween) { return tween && !tween->killed_; }));
}

template <class Match>
int TweenSystem::KillMatching(Match match, bool complete) {
  // Kill(true) runs callbacks, which may add or kill tweens: work on a snapshot of handles.
  std::vector<TweenRef> doomed;
  for (const auto& tween : tweens_) {
    if (tween && !tween->killed_ && match(*tween)) doomed.emplace_back(tween.get());
  }
  int killed = 0;
  for (const TweenRef& ref : doomed) {
    Tween* tween = ref.Get();
    // A callback of an earlier kill may have ended this one already; it is then not counted.
    // Tweens added by such callbacks are not in the snapshot and survive.
    if (!tween || tween->killed_) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  return KillMatching([](const Tween&) { return true; }, complete);
}

int TweenSystem::KillTweensOf(const engine::Object& target, bool complete) {
  // Only a root tween's own target is compared: a sequence is not matched through the targets of
  // its members.
  return KillMatching(
      [&](const Tween& tween) { return tween.hasTarget_ && tween.target_.GetHandle() == target.GetHandle(); },
      complete);
}

}  // namespace lancer::tween
