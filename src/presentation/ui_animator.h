#pragma once
// The entrance animation of one UI element: slides, fade in and out, colour, scale or pop, optionally
// repeated. Configured entirely on the element.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/color.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace lancer::presentation {

/// On a UI element. When enabled it takes the element's rectangle (and image, text as flagged), and with
/// `StartOnEnable` animates from the start state to the end state after `delay` seconds of game time.
/// Disabling stops a pending delay and the repetition; animations already started run on. Main thread
/// only.
class UIAnimator : public engine::Component {
 public:
  bool MoveInX = false;
  /// Anchored x at the start and at the end.
  float StartX = 0;
  float EndX = 0;
  tween::Ease XEasy = tween::Ease::kLinear;
  bool MoveInY = false;
  float StartY = 0;
  float EndY = 0;
  /// Easing of the vertical slide, and of the diagonal one when both slides are on.
  tween::Ease YEasy = tween::Ease::kLinear;
  bool ScaleXY = false;
  /// Scale out to `EndScale` and back to `StartScale`, each half in `ScaleTime` / 2.
  bool PopingEffect = false;
  float StartScale = 0;
  float EndScale = 1;
  tween::Ease ScaleEase = tween::Ease::kInOutBounce;
  /// Seconds.
  float ScaleTime = 0.5f;
  bool DoFade = false;
  float StartAlpha = 0;
  tween::Ease AlphaEase = tween::Ease::kLinear;
  bool isImage = true;
  bool isText = false;
  bool DoColorTween = false;
  render::Color StartColor{1, 1, 1, 0};
  render::Color EndColor{1, 1, 1, 1};
  /// Seconds.
  float DoColorTime = 1;
  tween::Ease ColorEase = tween::Ease::kLinear;
  /// Seconds of the slides; the fade-in and the fade-out take half of it each.
  float time = 1;
  /// Seconds of game time between the start state and the animation.
  float delay = 0;
  /// The animations run on real time.
  bool IgnoreTimescale = true;
  bool StartOnEnable = true;
  bool Repeating = false;
  /// Seconds between repetitions (game time), and before the first one.
  float RepeatingTime = 5;

  UIAnimator();

  /// Sets the start state, waits `delay`, then starts every end animation in the same frame.
  engine::Routine DoAnimate();
  /// Slides x from `StartX` to `EndX` (true) or back (false) over `time`, default easing.
  void MoveXInOut(bool status);
  /// The second half of a pop: back to `StartScale` over `ScaleTime` / 2, default easing.
  void popingEffect();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Repeat();
  void ScheduleRepeat();
  void SetStartState();
  void StartEndAnimations();
  tween::Tween& Timed(tween::Tween& tween) const;
  tween::Tween& AnchoredX(float end, float duration);
  tween::Tween& ImageColor(render::Color end, float duration);

  engine::Ref<ui::RectTransform> rect_;
  engine::Ref<render::Image> image_;
  engine::Ref<render::Text> text_;
};

}  // namespace lancer::presentation
