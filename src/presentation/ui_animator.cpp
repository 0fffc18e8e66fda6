/*
 * Moves one UI element from a start state to an end state with tweens. OnEnable looks up the
 * components; DoAnimate then applies the start values, waits, and launches the tweens of the
 * enabled flags together. Repetition is a chain of delayed calls, each of which schedules the
 * next. Tweens hold their own refs to what they change, because they go on after the method that
 * made them returns, and Timed chooses between real and game time for those wrapped in it.
 */
#include "presentation/ui_animator.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tweens.h"

namespace lancer::presentation {

UIAnimator::UIAnimator() {
  BindMethod("Repeat", &UIAnimator::Repeat);
}

void UIAnimator::OnEnable() {
  // Looked up afresh on every enable. A cleared flag leaves an empty ref, which is what the later
  // steps test.
  image_ = isImage ? engine::Ref<render::Image>(GetComponent<render::Image>()) : engine::Ref<render::Image>();
  text_ = isText ? engine::Ref<render::Text>(GetComponent<render::Text>()) : engine::Ref<render::Text>();
  rect_ = engine::Ref<ui::RectTransform>(GetComponent<ui::RectTransform>());
  if (StartOnEnable) StartRoutine("DoAnimate", DoAnimate());
  if (Repeating) ScheduleRepeat();
}

void UIAnimator::OnDisable() {
  StopAllRoutines();
  // The repetition is a delayed call rather than a routine, so it is cancelled separately.
  CancelInvoke("Repeat");
}

void UIAnimator::ScheduleRepeat() {
  Invoke("Repeat", RepeatingTime);
}

void UIAnimator::Repeat() {
  // Drops a delay that is still pending. With `delay` 6 and `RepeatingTime` 5 the end animations
  // would never start, so keep the delay the shorter of the two. Tweens already running are not
  // stopped here.
  StopRoutine("DoAnimate");
  StartRoutine("DoAnimate", DoAnimate());
  ScheduleRepeat();
}

engine::Routine UIAnimator::DoAnimate() {
  SetStartState();
  co_await engine::WaitForSeconds(delay);
  StartEndAnimations();
}

void UIAnimator::SetStartState() {
  if (ui::RectTransform* rect = rect_.Get()) {
    // With only one slide on, the other coordinate keeps its current value.
    if (MoveInX && MoveInY) {
      rect->anchoredPosition = {StartX, StartY};
    } else if (MoveInX) {
      rect->anchoredPosition.x = StartX;
    } else if (MoveInY) {
      rect->anchoredPosition.y = StartY;
    }
  }
  if (DoFade && image_) image_->color.a = StartAlpha;
  // Runs after the fade's start value, so with both on the image takes the alpha of `StartColor`
  // and not `StartAlpha`.
  if (DoColorTween) {
    if (image_) image_->color = StartColor;
    if (text_) text_->color = StartColor;
  }
  if (ScaleXY) GetTransform().SetLocalScale(glm::vec3(StartScale));
}

tween::Tween& UIAnimator::Timed(tween::Tween& tween) const {
  return tween.SetUpdate(tween::UpdateMode::kFrame, IgnoreTimescale);
}

// The lambdas capture a copy of the ref and not `this`. The caller must have checked `rect_`,
// since it is dereferenced for the target.
tween::Tween& UIAnimator::AnchoredX(float end, float duration) {
  engine::Ref<ui::RectTransform> rect = rect_;
  return tween::To(
             GetWorld(), [rect] { return rect->anchoredPosition.x; },
             [rect](float x) { rect->anchoredPosition.x = x; }, end, duration)
      .SetTarget(*rect.Get());
}

tween::Tween& UIAnimator::ImageColor(render::Color end, float duration) {
  engine::Ref<render::Image> image = image_;
  return tween::Color(
             GetWorld(), [image] { return image->color; }, [image](glm::vec4 color) { image->color = color; },
             end, duration)
      .SetTarget(*image.Get());
}

void UIAnimator::StartEndAnimations() {
  engine::World& world = GetWorld();
  if (ui::RectTransform* rect = rect_.Get()) {
    engine::Ref<ui::RectTransform> ref = rect_;
    if (MoveInX && MoveInY) {
      Timed(tween::To(
                world, [ref] { return ref->anchoredPosition; },
                [ref](glm::vec2 position) { ref->anchoredPosition = position; }, glm::vec2(EndX, EndY), time)
                .SetTarget(*rect)
                .SetEase(YEasy));
    } else if (MoveInX) {
      Timed(AnchoredX(EndX, time).SetEase(XEasy));
    } else if (MoveInY) {
      Timed(tween::To(
                world, [ref] { return ref->anchoredPosition.y; },
                [ref](float y) { ref->anchoredPosition.y = y; }, EndY, time)
                .SetTarget(*rect)
                .SetEase(YEasy));
    }
  }
  // The fade rises to alpha 1 and its completion starts the fall to 0; with `time` 1 each part
  // takes 0.5 s.
  if (DoFade && image_) {
    engine::Ref<render::Image> image = image_;
    const float half = time * 0.5f;
    Timed(tween::Alpha(
              world, [image] { return image->color; }, [image](glm::vec4 color) { image->color = color; }, 1,
              half)
              .SetTarget(*image.Get())
              .SetEase(AlphaEase)
              .OnComplete([image, half] {
                // The image may be gone by the time the first half completes, so it is checked
                // before use.
                if (!image) return;
                tween::Alpha(
                    image->GetWorld(), [image] { return image->color; },
                    [image](glm::vec4 color) { image->color = color; }, 0, half)
                    .SetTarget(*image.Get());
              }));
  }
  if (DoColorTween) {
    if (image_) Timed(ImageColor(EndColor, DoColorTime).SetEase(ColorEase));
    if (text_) {
      engine::Ref<render::Text> text = text_;
      Timed(tween::Color(
                world, [text] { return text->color; }, [text](glm::vec4 color) { text->color = color; },
                EndColor, DoColorTime)
                .SetTarget(*text.Get())
                .SetEase(ColorEase));
    }
  }
  if (ScaleXY) {
    if (PopingEffect) {
      // The completion runs later, so it holds a ref to the component and skips the return half if
      // the component no longer exists.
      engine::Ref<UIAnimator> self(this);
      Timed(tween::Scale(GetTransform(), EndScale, ScaleTime * 0.5f).SetEase(ScaleEase).OnComplete([self] {
        if (UIAnimator* animator = self.Get()) animator->popingEffect();
      }));
    } else {
      Timed(tween::Scale(GetTransform(), EndScale, ScaleTime).SetEase(ScaleEase));
    }
  }
}

// Jumps to the opposite end first, so a call in mid-slide starts over instead of continuing from
// where the element stood. It ignores `MoveInX`, and does nothing until OnEnable has found a
// rectangle.
void UIAnimator::MoveXInOut(bool status) {
  if (!rect_) return;
  rect_->anchoredPosition.x = status ? StartX : EndX;
  Timed(AnchoredX(status ? EndX : StartX, time));
}

void UIAnimator::popingEffect() {
  Timed(tween::Scale(GetTransform(), StartScale, ScaleTime * 0.5f));
}

}  // namespace lancer::presentation
