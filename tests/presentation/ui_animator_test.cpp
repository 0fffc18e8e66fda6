// The UI entrance animation: slides, fade, colour, scale and pop, delay and repetition, on real and game
// time.

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/tween/ease.h"
#include "platform/ui/rect_transform.h"
#include "presentation/ui_animator.h"
#include "support/test_world.h"

namespace lancer::presentation {
namespace {

class UIAnimatorTest : public ::testing::Test {
 protected:
  // An inactive element, so the animator's values are authored before it is first enabled.
  UIAnimator& Element(bool withText = false) {
    // A test may call this more than once. The pointers then refer to the newest element, while
    // the earlier ones stay in the world.
    element_ = &run_.World().CreateObject("Label");
    element_->SetActive(false);
    rect_ = &element_->AddComponent<ui::RectTransform>();
    image_ = &element_->AddComponent<render::Image>();
    if (withText) text_ = &element_->AddComponent<render::Text>();
    return element_->AddComponent<UIAnimator>();
  }
  void Show() { element_->SetActive(true); }
  float Scale() const { return element_->GetTransform().LocalScale().x; }
  // The largest value `read` gives over the next `seconds`, frame by frame.
  template <class Read>
  float PeakOver(double seconds, Read read) {
    // The turning point of a fade or pop falls on a frame the test cannot name, so the value is
    // sampled on every frame and the largest kept. The clock is real time, so the loop also ends
    // when the time scale is 0.
    float peak = read();
    const double end = run_.World().GetTime().RealTime() + seconds;
    while (run_.World().GetTime().RealTime() < end) {
      run_.StepFrames(1);
      peak = std::max(peak, read());
    }
    return peak;
  }
  void TimeScale(float scale) { run_.World().GetTime().SetTimeScale(scale); }

  testing::TestWorld run_;
  engine::GameObject* element_ = nullptr;
  ui::RectTransform* rect_ = nullptr;
  render::Image* image_ = nullptr;
  render::Text* text_ = nullptr;
};

TEST_F(UIAnimatorTest, DefaultScaleGrowsFromZeroToOneWithInOutBounceThroughSlowMotion) {
  UIAnimator& animator = Element();
  animator.ScaleXY = true;
  // The animation must ignore this slow motion. 0.2 s of real time is 0.4 of a 0.5 s tween; on
  // game time it would be 0.04 s, or 0.08 of the way.
  TimeScale(0.2f);
  Show();
  // No frame has run yet: enabling the element applies the start state at once, so the full-size
  // element is not seen first.
  EXPECT_EQ(Scale(), 0);
  run_.StepSeconds(0.2);
  EXPECT_NEAR(Scale(), tween::Evaluate(tween::Ease::kInOutBounce, 0.4f), 0.05);
  run_.StepSeconds(0.31);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(UIAnimatorTest, BothSlidesMoveDiagonallyWithTheVerticalEasing) {
  UIAnimator& animator = Element();
  animator.MoveInX = animator.MoveInY = true;
  animator.StartX = -100;
  animator.EndX = 100;
  animator.StartY = 0;
  animator.EndY = 200;
  animator.XEasy = tween::Ease::kInExpo;
  animator.YEasy = tween::Ease::kLinear;
  Show();
  EXPECT_EQ(rect_->anchoredPosition, glm::vec2(-100, 0));
  // Halfway, linear easing gives x = -100 + 200 x 0.5 = 0 and y = 100. With the expo curve of
  // XEasy, x would still be near -94.
  run_.StepSeconds(0.5);
  EXPECT_NEAR(rect_->anchoredPosition.x, 0, 3);  // linear, not the expo of XEasy
  EXPECT_NEAR(rect_->anchoredPosition.y, 100, 3);
  run_.StepSeconds(0.51);
  EXPECT_EQ(rect_->anchoredPosition, glm::vec2(100, 200));
}

TEST_F(UIAnimatorTest, SingleSlidesKeepTheOtherCoordinateAndUseTheirOwnEasing) {
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal);
    // Each round builds a fresh element, so the second direction does not inherit flags or
    // position from the first.
    UIAnimator& animator = Element();
    rect_->anchoredPosition = {7, 9};
    (horizontal ? animator.MoveInX : animator.MoveInY) = true;
    animator.StartX = animator.StartY = 0;
    animator.EndX = animator.EndY = 100;
    animator.XEasy = animator.YEasy = tween::Ease::kInCubic;
    Show();
    run_.StepSeconds(0.5);
    const glm::vec2 p = rect_->anchoredPosition;
    // Cubic ease-in at half time: 0.5 cubed is 0.125, and 0.125 x 100 = 12.5. The coordinate that
    // does not slide keeps its authored 9 or 7.
    EXPECT_NEAR(horizontal ? p.x : p.y, 12.5f, 1.5);
    EXPECT_EQ(horizontal ? p.y : p.x, horizontal ? 9 : 7);
  }
}

TEST_F(UIAnimatorTest, FadeInOverHalfTheTimeThenOutOverTheOtherHalf) {
  UIAnimator& animator = Element();
  image_->color = {0.2f, 0.4f, 0.6f, 1};
  animator.DoFade = true;
  animator.StartAlpha = 0.25f;
  animator.time = 2;
  Show();
  // StartAlpha replaces the authored alpha of 1 on enabling, while red, green and blue are kept.
  EXPECT_EQ(image_->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
  run_.StepSeconds(0.5);
  // With time = 2 each half lasts 1 s. At 0.5 s the fade-in is halfway: 0.25 + 0.75 x 0.5 = 0.625.
  // The peak search that follows runs to about 1.05 s and so spans the turn at 1 s.
  EXPECT_NEAR(image_->color.a, 0.625f, 0.02);
  EXPECT_NEAR(PeakOver(0.55, [&] { return image_->color.a; }), 1, 1e-4);
  run_.StepSeconds(0.5);
  EXPECT_NEAR(image_->color.a, 0.25f, 0.1);  // default ease-out of the fade-out: past its middle
  // About 2.1 s in all. The fade-out ends at 0, not at the StartAlpha of 0.25 where the fade-in
  // began.
  run_.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(image_->color.a, 0);
  EXPECT_FLOAT_EQ(image_->color.r, 0.2f);
}

TEST_F(UIAnimatorTest, ColourTweenReachesImageAndTextAsFlagged) {
  UIAnimator& animator = Element(true);
  // The text is coloured in addition to the image, not instead of it: both take the start colour
  // on enabling and both reach the end colour.
  animator.isText = true;
  animator.DoColorTween = true;
  animator.EndColor = {1, 0, 0, 1};
  animator.DoColorTime = 0.5f;
  Show();
  EXPECT_EQ(image_->color, animator.StartColor);
  EXPECT_EQ(text_->color, animator.StartColor);
  run_.StepSeconds(0.52);
  EXPECT_EQ(image_->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(text_->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(UIAnimatorTest, PopGoesOutToTheEndScaleAndBackInHalves) {
  UIAnimator& animator = Element();
  animator.ScaleXY = animator.PopingEffect = true;
  animator.StartScale = 1;
  animator.EndScale = 1.5f;
  animator.ScaleEase = tween::Ease::kLinear;
  animator.ScaleTime = 1;
  Show();
  run_.StepSeconds(0.25);
  // Each leg takes half of ScaleTime, 0.5 s. At 0.25 s the way out is half done: 1 + 0.5 x 0.5 =
  // 1.25. The peak search covers roughly 0.25 to 0.55 s, around the turn.
  EXPECT_NEAR(Scale(), 1.25f, 0.02);
  EXPECT_NEAR(PeakOver(0.3, [&] { return Scale(); }), 1.5f, 1e-4);
  run_.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(UIAnimatorTest, DelayHeldInTheStartStateWhilePaused) {
  UIAnimator& animator = Element();
  animator.ScaleXY = true;
  animator.ScaleTime = 0.2f;
  animator.delay = 0.5f;
  TimeScale(0);
  Show();
  // The delay counts game time: two real seconds under a pause use up none of the 0.5 s.
  run_.StepSeconds(2);
  EXPECT_EQ(Scale(), 0);
  TimeScale(1);
  run_.StepSeconds(0.45);
  EXPECT_EQ(Scale(), 0);
  // 0.45 s did not finish the delay. 0.75 s covers the delay and the 0.2 s tween, 0.7 s together.
  run_.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(UIAnimatorTest, GameTimeAnimationsStopWithThePause) {
  UIAnimator& animator = Element();
  animator.ScaleXY = true;
  // With this off, the tween itself follows game time. One real second would be enough to finish
  // the default scale, yet it stays at the start.
  animator.IgnoreTimescale = false;
  TimeScale(0);
  Show();
  run_.StepSeconds(1);
  EXPECT_EQ(Scale(), 0);
}

TEST_F(UIAnimatorTest, RepeatsEveryIntervalWhileEnabledAndStopsWhenDisabled) {
  UIAnimator& animator = Element();
  animator.ScaleXY = true;
  animator.ScaleEase = tween::Ease::kLinear;
  animator.Repeating = true;
  animator.RepeatingTime = 5;
  Show();
  run_.StepSeconds(4.9);
  EXPECT_FLOAT_EQ(Scale(), 1);
  // At 5.05 s the replay is only about 0.05 s old, so the linear scale is far below a half. The
  // second round, checked at about 9.95 and 10.1 s, shows that the repetition goes on after the
  // first replay.
  run_.StepSeconds(0.15);
  EXPECT_LT(Scale(), 0.5f);  // replayed from the start state
  run_.StepSeconds(4.9);
  EXPECT_FLOAT_EQ(Scale(), 1);
  run_.StepSeconds(0.15);
  EXPECT_LT(Scale(), 0.5f);

  element_->SetActive(false);
  run_.StepSeconds(1);
  element_->GetTransform().SetLocalScale({1, 1, 1});
  run_.StepSeconds(6);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(UIAnimatorTest, WithoutStartOnEnableNothingMovesUntilTheRepetition) {
  UIAnimator& animator = Element();
  animator.ScaleXY = true;
  animator.StartOnEnable = false;
  // 0.7 is neither the start scale 0 nor the end scale 1, so writing either state on enabling
  // would show.
  element_->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
  Show();
  run_.StepSeconds(1);
  EXPECT_FLOAT_EQ(Scale(), 0.7f);
}

TEST_F(UIAnimatorTest, MoveXInOutSlidesEitherWayFromItsStart) {
  UIAnimator& animator = Element();
  animator.StartOnEnable = false;
  animator.StartX = -50;
  animator.EndX = 50;
  Show();
  // The call works without StartOnEnable. True slides from StartX to EndX and false goes back;
  // either way the element is put at the beginning of its slide at once, before a frame runs.
  animator.MoveXInOut(true);
  EXPECT_EQ(rect_->anchoredPosition.x, -50);
  run_.StepSeconds(1.02);
  EXPECT_EQ(rect_->anchoredPosition.x, 50);
  animator.MoveXInOut(false);
  EXPECT_EQ(rect_->anchoredPosition.x, 50);
  run_.StepSeconds(1.02);
  EXPECT_EQ(rect_->anchoredPosition.x, -50);
}

}  // namespace
}  // namespace lancer::presentation
