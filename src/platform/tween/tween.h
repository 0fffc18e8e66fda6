#pragma once
// A value animation: its settings, its timing through delay and loops, its callbacks and its handle.

#include <cstdint>
#include <functional>

#include "platform/engine/ref.h"
#include "platform/tween/ease.h"

namespace lancer::tween {

class Sequence;
class Tween;
class TweenSystem;

/// Names a tween; reads as none once the tween is gone (killed, completed, or its sequence gone).
using TweenRef = engine::Ref<Tween>;

/// What happens when a loop ends and another follows.
enum class LoopType {
  kRestart,  ///< the next loop starts again from the start value
  kYoyo,     ///< the next loop plays backwards (the ease mirrored in time), and so on
};

/// Which pass of the frame advances a tween.
enum class UpdateMode {
  kFrame,  ///< once per frame, after Update, delayed calls and routines
  kFixed,  ///< once per fixed step, after FixedUpdate and before the physics step
};

/// Base of value tweens and sequences. Created by the functions of tweens.h, transform_tweens.h and
/// sequence.h, and owned by its world's TweenSystem – or, once put into a sequence, by that sequence.
/// Configure it with the chained setters right after creating it. Main thread only.
///
/// Timing: when its delay is over the tween starts – it reads its start value then, not when created,
/// fires OnStart – and plays its loops of `Duration()` seconds each. Time that runs past the end of a
/// loop carries into the next one, and the last loop lands exactly on its final value (the end value;
/// the start value for a yoyo with an even loop count). Then OnComplete fires and the tween is removed,
/// so its handle reads none. A tween of zero duration completes at its first update.
///
/// Tweens created before a pass of their mode runs in a frame get their first update in that pass;
/// tweens created during a pass (in a callback) get theirs in the next one.
class Tween : public engine::Object {
 public:
  ~Tween() override;

  // ---- Settings ----
  /// The curve of each loop: kOutQuad unless set. The shape resets to the ease's DefaultShape. Sequences
  /// ignore it (their members have their own).
  Tween& SetEase(Ease ease);
  /// With a shape parameter: Back overshoot, Elastic amplitude or flash count (see EaseShape).
  Tween& SetEase(Ease ease, float overshoot);
  /// With both shape parameters (see EaseShape).
  Tween& SetEase(Ease ease, float overshoot, float period);
  /// Seconds to wait before starting, once (not per loop); negative reads as 0. Inside a sequence the
  /// delay takes up time on its timeline. Refused with an error once the tween was updated or nested.
  Tween& SetDelay(float seconds);
  /// Number of loops: 0 reads as 1, a negative count is endless. Refused with an error once the tween was
  /// updated or nested. An endless tween put into a sequence plays once.
  Tween& SetLoops(int loops, LoopType type = LoopType::kRestart);
  /// Which pass advances the tween, and whether it follows game time (the default) or real time. A
  /// frame tween in real time runs on the unscaled frame delta, so it goes on at time scale 0. A fixed
  /// tween in real time counts each fixed step as its game seconds divided by the time scale (no fixed
  /// steps run at time scale 0). Nested tweens follow their sequence.
  Tween& SetUpdate(UpdateMode mode, bool ignoreTimeScale = false);
  /// Takes the end value as an offset from the start value (a rotation: turned further by it, about the
  /// tween's own axes). Punches and sequences ignore it.
  Tween& SetRelative(bool relative = true);
  /// Ties the tween to `target`: once the target is destroyed the tween is killed quietly (no
  /// OnComplete), and so is the outermost sequence that contains it. Transform helpers set this to their
  /// Transform.
  Tween& SetTarget(engine::Object& target);
  /// Whether the tween goes away when its last loop ends (the default). Without it, a finished tween
  /// fires OnComplete, then stays at its final value, paused and active, until Restart or Kill; Play does
  /// not move it further.
  Tween& SetAutoKill(bool autoKill);

  /// Fires once, when the tween starts (after its delay, before it first sets its value).
  Tween& OnStart(std::function<void()> callback);
  /// Fires after every update that set the tween's value.
  Tween& OnUpdate(std::function<void()> callback);
  /// Fires when the last loop has ended, or on Kill(true); never on a plain kill or when the target is
  /// destroyed. A tween inside a sequence fires it each time the sequence plays forward past its end.
  Tween& OnComplete(std::function<void()> callback);

  /// A handle to this tween.
  TweenRef Handle() { return TweenRef(this); }

  // ---- Control ----
  /// Stops the tween for good; with `complete`, first jumps it to its final value (the end of the loop
  /// it is in, if endless), firing the callbacks passed on the way and OnComplete. A tween whose target
  /// is gone is killed quietly either way. The handle reads none at once, or at the end of the update
  /// pass when called from a tween callback. A tween inside a sequence cannot be killed on its own: that
  /// is refused with a warning.
  void Kill(bool complete = false);
  /// Stops the clock of the tween (its delay included) until Play. A paused tween whose target dies is
  /// still killed. Refused with a warning for a tween inside a sequence.
  void Pause();
  void Play();
  /// Goes back silently (no callbacks) to the start value and the start of the delay, and plays from
  /// there; OnStart does not fire again. A finished tween kept by SetAutoKill(false) plays once more.
  /// Refused with a warning inside a sequence or from the tween's own callbacks; nothing for a killed one.
  void Restart();
  /// Not yet killed or completed (for a nested tween: its outermost sequence).
  bool IsActive() const;
  /// Active and not paused (for a nested tween: its outermost sequence).
  bool IsPlaying() const;

  // ---- State ----
  /// Seconds of one loop.
  float Duration() const { return static_cast<float>(duration_); }
  float Delay() const { return static_cast<float>(delay_); }
  /// Loop count; -1 for endless.
  int Loops() const { return loops_; }
  bool IsNested() const { return parent_ != nullptr; }

 protected:
  /// A move of the tween's own timeline within one loop, in seconds from the loop's start.
  struct Segment {
    double from;
    double to;
    bool forward;      ///< towards the loop's end; false for a yoyo going back or a silent rewind
    bool includeFrom;  ///< `from` itself was not played yet (the timeline starts afresh there)
    bool fire;         ///< callbacks met on the way fire; false for silent jumps
  };

  Tween(TweenSystem& system, double duration);

  /// Reads the start value; called once, when the tween starts.
  virtual void Begin() {}
  /// Sets the value (or moves the members) for the timeline move `segment`.
  virtual void Render(const Segment& segment) = 0;
  /// True when this tween (or a member) was tied to a target that is gone.
  virtual bool LostTarget() const;

  /// Runs a callback of game code; a throw is logged, not passed on.
  static void Fire(const std::function<void()>& callback, const char* which);

  bool IsRelative() const { return relative_; }
  /// Seconds of one loop, for sequences as they grow.
  void SetDuration(double seconds);
  float Eased(double loopSeconds, bool forward) const;

 private:
  friend class Sequence;
  friend class TweenSystem;

  bool Endless() const { return loops_ < 0 && duration_ > 0; }
  int LoopCount() const { return loops_ < 1 ? 1 : loops_; }
  /// Seconds of all loops, delay excluded; meaningless when endless.
  double Total() const { return duration_ * LoopCount(); }
  /// Seconds a nested tween takes on its sequence's timeline.
  double Span() const { return delay_ + Total(); }
  /// Plays on to the end of the last loop (endless: of the loop it is in).
  void JumpToEnd();
  std::int64_t LoopAt(double position, bool forward) const;

  Tween& Root();
  const Tween& Root() const;
  bool RootKilled() const { return Root().killed_; }
  /// Cheap pre-check of LostTarget for the update pass.
  bool MayHaveLostTarget() const { return hasTarget_ || hasMembers_; }
  bool Editable(const char* what) const;

  void Start(bool fire);
  /// Root tweens: one update of `deltaSeconds`.
  void Advance(double deltaSeconds);
  /// Moves the position (seconds into the loops) to `target`, loop by loop.
  void Seek(double target, bool forward, bool fire);
  void RenderLoop(std::int64_t loop, double from, double to, bool forward, bool includeFrom, bool fire);
  /// Nested tweens: moves to `local` seconds after the tween's place on its sequence's timeline.
  void GotoNested(double local, bool forward, bool fire);
  void Finish();

  TweenSystem* system_;
  Sequence* parent_ = nullptr;
  engine::Ref<engine::Object> target_;
  bool hasTarget_ = false;
  bool hasMembers_ = false;  // a sequence with members, whose targets count too

  double duration_ = 0;
  double inverseDuration_ = 0;  // 0 for a zero duration
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::kRestart;
  Ease ease_ = kDefaultEase;
  EaseShape shape_ = DefaultShape(kDefaultEase);
  UpdateMode updateMode_ = UpdateMode::kFrame;
  bool ignoreTimeScale_ = false;
  bool relative_ = false;
  bool autoKill_ = true;

  double clock_ = 0;       // root tweens: seconds since creation, delay included
  double position_ = 0;    // seconds into the loops
  std::int64_t loop_ = 0;  // the loop `position_` is in
  bool started_ = false;
  bool atStart_ = true;  // the timeline sits at 0 and has not played it yet
  bool reachedEnd_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool busy_ = false;  // inside its own update or Kill(true): memory must stay
  bool completeRequested_ = false;

  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

/// True when `tween` names a tween that is active (see Tween::IsActive).
bool IsActive(const TweenRef& tween);
/// Kills the tween if the handle names one (see Tween::Kill).
void Kill(const TweenRef& tween, bool complete = false);
void Pause(const TweenRef& tween);
void Play(const TweenRef& tween);

}  // namespace lancer::tween
