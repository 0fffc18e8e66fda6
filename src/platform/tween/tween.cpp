#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/log/log.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_system.h"

namespace lancer::tween {

Tween::Tween(TweenSystem& system, double duration) : system_(&system) {
  SetDuration(duration);
}

Tween::~Tween() = default;

// ---- Settings ----

Tween& Tween::SetEase(Ease ease) {
  return SetEase(ease, DefaultShape(ease).overshoot, DefaultShape(ease).period);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  return SetEase(ease, overshoot, DefaultShape(ease).period);
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  ease_ = ease;
  shape_ = {overshoot, period};
  return *this;
}

bool Tween::Editable(const char* what) const {
  if (parent_ || started_ || clock_ > 0) {
    log::Error(std::string(what) + " refused: the tween has already been updated or put into a sequence");
    return false;
  }
  return true;
}

Tween& Tween::SetDelay(float seconds) {
  if (Editable("SetDelay")) delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!Editable("SetLoops")) return *this;
  loops_ = loops == 0 ? 1 : std::max(loops, -1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(UpdateMode mode, bool ignoreTimeScale) {
  updateMode_ = mode;
  ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetTarget(engine::Object& target) {
  target_ = engine::Ref<engine::Object>(target);
  hasTarget_ = true;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

// ---- Control ----

void Tween::Kill(bool complete) {
  if (parent_) {
    log::Warning("Kill refused: a tween inside a sequence goes with its sequence");
    return;
  }
  if (killed_) return;
  if (complete && !LostTarget()) {
    if (busy_) {
      // Called from one of its own callbacks: the running update finishes the job.
      completeRequested_ = true;
      return;
    }
    busy_ = true;
    if (!started_) Start(true);
    if (!killed_) JumpToEnd();
    busy_ = false;
    if (!killed_ && !reachedEnd_) Finish();
  }
  killed_ = true;
  system_->Remove(*this);  // may delete this
}

void Tween::Pause() {
  if (parent_) {
    log::Warning("Pause refused: a tween inside a sequence follows its sequence");
    return;
  }
  paused_ = true;
}

void Tween::Play() {
  if (parent_) {
    log::Warning("Play refused: a tween inside a sequence follows its sequence");
    return;
  }
  // A finished tween that was kept holds its end until restarted.
  if (!reachedEnd_) paused_ = false;
}

void Tween::Restart() {
  if (parent_) {
    log::Warning("Restart refused: a tween inside a sequence follows its sequence");
    return;
  }
  if (busy_) {
    log::Warning("Restart refused from the tween's own callback");
    return;
  }
  if (killed_) return;
  if (started_) Seek(0, false, false);
  clock_ = 0;
  reachedEnd_ = false;
  paused_ = false;
}

bool Tween::IsActive() const {
  return !RootKilled();
}

bool Tween::IsPlaying() const {
  return !RootKilled() && !Root().paused_;
}

bool Tween::LostTarget() const {
  return hasTarget_ && !target_;
}

// ---- Timing ----

Tween& Tween::Root() {
  Tween* tween = this;
  while (tween->parent_) tween = tween->parent_;
  return *tween;
}

const Tween& Tween::Root() const {
  const Tween* tween = this;
  while (tween->parent_) tween = tween->parent_;
  return *tween;
}

void Tween::SetDuration(double seconds) {
  duration_ = std::max(0.0, seconds);
  inverseDuration_ = duration_ > 0 ? 1 / duration_ : 0;
}

float Tween::Eased(double loopSeconds, bool forward) const {
  const double t = duration_ > 0 ? loopSeconds * inverseDuration_ : (forward ? 1.0 : 0.0);
  return Evaluate(ease_, static_cast<float>(t), shape_);
}

void Tween::JumpToEnd() {
  // An endless tween ends with the loop it is in: making that loop its last keeps the landing exact.
  if (Endless())
    loops_ = static_cast<int>(std::min<std::int64_t>(loop_ + 1, std::numeric_limits<int>::max()));
  Seek(Total(), true, true);
}

std::int64_t Tween::LoopAt(double position, bool forward) const {
  if (!Endless() && position >= Total()) return LoopCount() - 1;
  if (!(position > 0)) return 0;
  // Truncation is floor for positives; a huge time scale can carry an endless tween past what the count
  // holds, where it stays.
  constexpr double kMostLoops = 0x1p62;
  auto loop = static_cast<std::int64_t>(std::min(position * inverseDuration_, kMostLoops));
  // Moving backward, a loop boundary belongs to the loop before it.
  if (!forward && loop > 0 && position <= static_cast<double>(loop) * duration_) --loop;
  return std::max<std::int64_t>(loop, 0);
}

void Tween::Start(bool fire) {
  started_ = true;
  Begin();
  if (fire) Fire(onStart_, "OnStart");
}

void Tween::Advance(double deltaSeconds) {
  busy_ = true;
  clock_ += deltaSeconds;
  if (!started_ && clock_ >= delay_) Start(true);
  if (started_ && !killed_) {
    // A restarted tween is started while its delay runs again: it holds its start value meanwhile.
    double target = std::max(0.0, clock_ - delay_);
    if (!Endless()) target = std::min(target, Total());
    Seek(target, true, true);
    if (!killed_) Fire(onUpdate_, "OnUpdate");
    if (!killed_ && completeRequested_) JumpToEnd();
    if (!killed_ && !reachedEnd_ && (completeRequested_ || (!Endless() && position_ >= Total()))) Finish();
  }
  busy_ = false;
}

void Tween::Seek(double target, bool forward, bool fire) {
  if (duration_ <= 0) {
    Render({0, 0, forward, forward && atStart_, fire});
    position_ = 0;
    atStart_ = !forward;
    return;
  }
  // The loop the position is in is kept rather than recomputed: at a boundary it tells whether the
  // tween is at the end of one loop or the start of the next.
  std::int64_t loop = loop_;
  const double loopStart = static_cast<double>(loop) * duration_;
  double local = std::clamp(position_ - loopStart, 0.0, duration_);
  // Most updates stay inside the current loop; spare them the division. The clamp keeps the walk
  // below finite whatever rounding does.
  std::int64_t last =
      forward && target >= loopStart && target < loopStart + duration_ ? loop : LoopAt(target, forward);
  last = forward ? std::max(last, loop) : std::min(last, loop);
  bool includeFrom = forward && atStart_;
  for (;;) {
    const double end = loop == last
                           ? std::clamp(target - static_cast<double>(loop) * duration_, 0.0, duration_)
                           : (forward ? duration_ : 0.0);
    RenderLoop(loop, local, end, forward, includeFrom, fire);
    if (loop == last || RootKilled()) break;
    loop += forward ? 1 : -1;
    local = forward ? 0.0 : duration_;
    includeFrom = forward;
    if (loopType_ == LoopType::kRestart) {
      // The timeline jumps from one end to the other without playing what lies between.
      Render(forward ? Segment{duration_, 0, false, false, false} : Segment{0, duration_, true, true, false});
    }
  }
  position_ = target;
  loop_ = last;
  atStart_ = !forward && target <= 0;
}

void Tween::RenderLoop(std::int64_t loop, double from, double to, bool forward, bool includeFrom, bool fire) {
  if (loopType_ == LoopType::kYoyo && loop % 2 == 1) {
    Render({duration_ - from, duration_ - to, !forward, false, fire});
  } else {
    Render({from, to, forward, includeFrom, fire});
  }
}

void Tween::GotoNested(double local, bool forward, bool fire) {
  // Inside its delay the tween keeps its start state, which a backward move has already set.
  if (forward && local < delay_) return;
  if (!started_) {
    if (!forward) return;
    Start(fire);
    if (RootKilled()) return;
  }
  const double active = std::clamp(local - delay_, 0.0, Total());
  Seek(active, forward, fire);
  if (RootKilled()) return;
  if (fire) Fire(onUpdate_, "OnUpdate");
  if (!forward) {
    reachedEnd_ = duration_ > 0 && active >= Total();
    return;
  }
  if (active >= Total() && !reachedEnd_) {
    reachedEnd_ = true;
    if (fire) Fire(onComplete_, "OnComplete");
  }
}

void Tween::Finish() {
  // Kill(true) kills whatever autoKill says; it sets the flag itself afterwards.
  if (autoKill_ || completeRequested_) {
    killed_ = true;
  } else {
    paused_ = true;
  }
  reachedEnd_ = true;
  Fire(onComplete_, "OnComplete");
}

// ---- Callbacks ----

void Tween::Fire(const std::function<void()>& callback, const char* which) {
  if (!callback) return;
  // Game code: a throw is logged and the animation, and the frame, go on.
  try {
    callback();
  } catch (const std::exception& e) {
    log::Error(std::string("Exception in a value animation's ") + which + " callback: " + e.what());
  } catch (...) {
    log::Error(std::string("Exception in a value animation's ") + which + " callback: unknown exception");
  }
}

// ---- Handles ----

bool IsActive(const TweenRef& tween) {
  const Tween* target = tween.Get();
  return target && target->IsActive();
}

void Kill(const TweenRef& tween, bool complete) {
  if (Tween* target = tween.Get()) target->Kill(complete);
}

void Pause(const TweenRef& tween) {
  if (Tween* target = tween.Get()) target->Pause();
}

void Play(const TweenRef& tween) {
  if (Tween* target = tween.Get()) target->Play();
}

}  // namespace lancer::tween
