// Ambient behaviours: blinking, pulsing, spinning, springs, scrolling, pop-ups, themed looks, flips,
// self-disabling and footsteps.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/placements/remote_values.h"
#include "level_objects/auto_disable_or_destroy.h"
#include "level_objects/bubble_fast.h"
#include "level_objects/bubble_fast_big.h"
#include "level_objects/change_rotation.h"
#include "level_objects/emission_blinker.h"
#include "level_objects/mesh_material_changer.h"
#include "level_objects/object_rotation.h"
#include "level_objects/play_on_step_sound.h"
#include "level_objects/scale_and_lift.h"
#include "level_objects/scroll_material_offset.h"
#include "level_objects/scroll_shader_offset.h"
#include "level_objects/spring_anim.h"
#include "level_objects/sprite_color_changer.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/sound_manager.h"
#include "support/test_world.h"

namespace lancer::level_objects {
namespace {

using engine::GameObject;

// GoogleTest builds a new fixture for each test, so the world, its objects and its time scale
// start afresh and nothing set by one test reaches the next.
class Ambient : public ::testing::Test {
 protected:
  engine::World& World() { return run_.World(); }
  GameObject& Object(const std::string& name = "Object") { return World().CreateObject(name); }
  // The scale slows game time only: StepSeconds still counts unscaled seconds, so one stepped
  // second at a scale of 0.5 moves game-time behaviours on by half a second.
  float TimeScale(float scale) {
    World().GetTime().SetTimeScale(scale);
    return scale;
  }

  testing::TestWorld run_;
};

// With 0.1 s on and 0.3 s off, the lamp goes dark at 0.1 s and lights again at 0.4 s. The samples
// fall at 0.12 s (dark), 0.32 s (still dark) and 0.42 s (lit), so swapping the two durations would
// fail the second one.
TEST_F(Ambient, BlinkerSwitchesItsOwnEmissionOnAndOffAndGoesDarkWhenDisabled) {
  auto shared = render::Material::Create("Lamp");
  GameObject& lamp = Object("Lamp");
  lamp.AddComponent<render::MeshRenderer>(nullptr, shared);
  auto& blinker = lamp.AddComponent<EmissionBlinker>();
  blinker.onTime = 0.1f;
  blinker.offTime = 0.3f;
  // Read before any frame has run: the blinker must already hold its own material once it has been
  // added, and the light must start in the lit state.
  const auto& material = blinker.Blinking();
  ASSERT_TRUE(material);
  ASSERT_NE(material, shared);  // its own instance: other lamps keep their light
  const auto lit = [&] { return material->IsKeywordEnabled(render::Material::kEmissionKeyword); };

  EXPECT_TRUE(lit());
  run_.StepSeconds(0.12);
  EXPECT_FALSE(lit());
  run_.StepSeconds(0.2);
  EXPECT_FALSE(lit());  // the dark spell is longer
  run_.StepSeconds(0.1);
  EXPECT_TRUE(lit());
  EXPECT_FALSE(shared->IsKeywordEnabled(render::Material::kEmissionKeyword));

  // Disabled while lit, so the darkness comes from the disabling itself and not from the cycle.
  // The second that follows covers more than two full cycles of 0.4 s and would show a blink that
  // was still running.
  blinker.SetEnabled(false);
  EXPECT_FALSE(lit());
  run_.StepSeconds(1);
  EXPECT_FALSE(lit());
}

// `target` is the scale at the far end of the pulse, which starts from 1, and `halfPeriod` is the
// time in seconds for one swing between the two.
struct BubbleCase {
  const char* name;
  float target;
  float halfPeriod;
};

// Ambient already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BubbleElement : public Ambient, public ::testing::WithParamInterface<BubbleCase> {
 protected:
  GameObject& Make() {
    GameObject& bubble = Object("Bubble");
    // A scale other than 1, so that the test can see the component reset it to unit scale when it
    // is added.
    bubble.GetTransform().SetLocalScale({3, 3, 3});
    // The exact float comparison works because the table row uses the same 0.98f literal. Changing
    // the target in only one of the two places would make the Fast row build a BubbleFastBig.
    if (GetParam().target == 0.98f) {
      bubble.AddComponent<BubbleFast>();
    } else {
      bubble.AddComponent<BubbleFastBig>();
    }
    return bubble;
  }
};

TEST_P(BubbleElement, PulsesOnRealTimeThroughSlowMotionAndThePause) {
  const BubbleCase& c = GetParam();
  GameObject& bubble = Make();
  engine::Transform& t = bubble.GetTransform();
  EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1));

  TimeScale(0);
  // Within one frame's share of the swing.
  const double near = (1 - c.target) * 0.2;
  // The tolerance is 0.004 for Fast and 0.02 for FastBig. With the time scale at 0, a pulse driven
  // by game time would still be at 1 here, well outside either.
  run_.StepSeconds(c.halfPeriod);
  EXPECT_NEAR(t.LocalScale().x, c.target, near);
  EXPECT_NEAR(t.LocalScale().y, c.target, near);
  TimeScale(0.1f);
  run_.StepSeconds(c.halfPeriod);
  EXPECT_NEAR(t.LocalScale().x, 1, near);
  // A quarter of the whole cycle, so the scale is on its way down again. The checks ask only for a
  // value strictly between the two ends, which keeps them free of the easing curve.
  run_.StepSeconds(c.halfPeriod * 0.5);
  const float midway = t.LocalScale().x;
  EXPECT_LT(midway, 1);
  EXPECT_GT(midway, c.target);

  // Disabling kills the pulse where it stands; enabling again restarts it from unit scale.
  bubble.SetActive(false);
  run_.StepSeconds(c.halfPeriod * 0.25);
  EXPECT_FLOAT_EQ(t.LocalScale().x, midway);
  bubble.SetActive(true);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Bubbles, BubbleElement,
                         ::testing::Values(BubbleCase{"Fast", 0.98f, 0.2f},
                                           BubbleCase{"FastBig", 0.9f, 0.3f}),
                         [](const auto& row) { return std::string(row.param.name); });

// At 90 degrees a second and half speed, one stepped second turns z by 45 degrees, while x, which
// is not flagged, stays at 0.
TEST_F(Ambient, SpinnerStraightensWhenEnabledAndTurnsEachFlaggedAxisInGameTime) {
  GameObject& spinner = Object("Spinner");
  spinner.GetTransform().SetEulerAngles({0, 0, 45});
  auto& rotation = spinner.AddComponent<ObjectRotation>();
  rotation.speed = 90;
  rotation.z = true;
  // Checked before any frame runs. It also shows that the 45 degrees found later come from
  // spinning and are not the starting tilt left in place.
  EXPECT_NEAR(spinner.GetTransform().EulerAngles().z, 0, 1e-3);

  TimeScale(0.5f);
  run_.StepSeconds(1);
  EXPECT_NEAR(spinner.GetTransform().EulerAngles().z, 45, 0.5);
  EXPECT_NEAR(spinner.GetTransform().EulerAngles().x, 0, 1e-3);
}

// From the fast speed of 1000 the call takes its argument; from a slower speed it ignores the
// argument and returns to 1000, which is why the second call gives 1000 and not 20.
TEST_F(Ambient, ChangeSpeedTogglesBetweenTheFastSpinAndTheGivenSpeed) {
  auto& rotation = Object().AddComponent<ObjectRotation>();
  rotation.speed = 1000;
  rotation.changeSpeed(50);
  EXPECT_EQ(rotation.speed, 50);
  rotation.changeSpeed(20);
  EXPECT_EQ(rotation.speed, 1000);
  // A speed just short of 1000 counts as the slow state, so this call also goes up to 1000.
  rotation.speed = 999.5f;
  rotation.changeSpeed(20);
  EXPECT_EQ(rotation.speed, 1000);
}

TEST_F(Ambient, SpringPlaysOnEverySecondCallFromTheSquashBackToRest) {
  GameObject& object = Object("Spring");
  auto& spring = object.AddComponent<springAnim>();
  engine::Transform& t = object.GetTransform();
  // Scales of 2 on x and z tell a squash of y alone from one that rewrites the whole scale.
  t.SetLocalScale({2, 1, 2});

  spring.PlayAnim();
  EXPECT_EQ(t.LocalScale().y, 1);
  EXPECT_FALSE(tween::IsActive(spring.Spring()));

  // Counted from this call, y jumps to 0.7 at once, is near 1 at 0.15 s, dips to about 0.95 at
  // 0.55 s and rests at 1 by 0.8 s, when the tween is no longer active.
  spring.PlayAnim();
  EXPECT_FLOAT_EQ(t.LocalScale().y, 0.7f);
  EXPECT_EQ(t.LocalScale().x, 2);
  run_.StepSeconds(0.15);
  EXPECT_NEAR(t.LocalScale().y, 1, 0.02);
  run_.StepSeconds(0.4);
  EXPECT_NEAR(t.LocalScale().y, 0.95f, 0.02);
  run_.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(t.LocalScale().y, 1);
  EXPECT_FALSE(tween::IsActive(spring.Spring()));

  // The third call arms again without playing.
  spring.PlayAnim();
  EXPECT_FALSE(tween::IsActive(spring.Spring()));
}

// No speed is set here, so the test also fixes the default: 0.05 after half a second of game time
// is 0.1 a second along x and nothing along y.
TEST_F(Ambient, MaterialOffsetScrollsTheRenderersOwnMaterialInGameTime) {
  auto shared = render::Material::Create("Belt");
  GameObject& belt = Object("Belt");
  belt.AddComponent<render::MeshRenderer>(nullptr, shared);
  auto& scroll = belt.AddComponent<ScrollMaterialOffset>();
  TimeScale(0.5f);
  run_.StepSeconds(1);
  ASSERT_TRUE(scroll.Scrolled());
  EXPECT_NE(scroll.Scrolled(), shared);
  EXPECT_NEAR(scroll.Scrolled()->TextureOffset().x, 0.05f, 0.002);
  EXPECT_EQ(scroll.Scrolled()->TextureOffset().y, 0);
  EXPECT_EQ(shared->TextureOffset(), glm::vec2(0, 0));
}

// The running offset lives in the component, not in the material. The first half second brings it
// to 0.5 and the swapped-in material carries on from there to 1; starting again with the new
// material would leave it at 0.5.
TEST_F(Ambient, ShaderOffsetFollowsAMaterialSwappedInLater) {
  GameObject& object = Object("Water");
  auto& renderer = object.AddComponent<render::MeshRenderer>(nullptr, render::Material::Create("Water"));
  auto& scroll = object.AddComponent<ScrollShaderOffset>();
  scroll.scrollSpeed = {0, 1};
  run_.StepSeconds(0.5);
  auto later = render::Material::Create("Lava");
  renderer.SetMaterial(later);
  run_.StepSeconds(0.5);
  // The offset is read through the renderer, because what matters is the material it now draws
  // with.
  EXPECT_NEAR(renderer.GetMaterial()->TextureOffset().y, scroll.currentOffset.y, 1e-6);
  EXPECT_NEAR(scroll.currentOffset.y, 1, 0.02);
}

// The lift from y = 2 to 2.5 is complete at 0.3 s, while scale and alpha are still about 1. By
// 0.62 s the scale has reached 1.2 and the alpha 0.
TEST_F(Ambient, PopUpRisesThenGrowsAndFadesAfterTheirDelays) {
  GameObject& object = Object("PopUp");
  object.GetTransform().SetPosition({0, 2, 0});
  auto& sprite = object.AddComponent<render::SpriteRenderer>();
  auto& pop = object.AddComponent<ScaleAndLift>();
  pop.spriteRenderer = sprite;
  run_.StepSeconds(0.3);
  EXPECT_NEAR(object.GetTransform().Position().y, 2.5f, 1e-3);
  EXPECT_NEAR(object.GetTransform().LocalScale().x, 1, 0.02);
  EXPECT_NEAR(sprite.GetColor().a, 1, 0.02);
  run_.StepSeconds(0.32);
  EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.2f, 1e-3);
  EXPECT_NEAR(sprite.GetColor().a, 0, 1e-3);
  // The fade may change only the alpha; the tint itself has to survive.
  EXPECT_EQ(sprite.GetColor().r, 1);
}

TEST_F(Ambient, PopUpOnRealTimeRunsWhilePausedAndOnGameTimeWaits) {
  for (bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled);
    // A separate world for each pass, so the paused clock and the pop-up of the first pass cannot
    // affect the second.
    testing::TestWorld run;
    run.World().GetTime().SetTimeScale(0);
    GameObject& object = run.World().CreateObject("PopUp");
    auto& pop = object.AddComponent<ScaleAndLift>();
    pop.unscaledTime = unscaled;
    pop.enableFade = false;  // no sprite: nothing to fade either way
    run.StepSeconds(1);
    EXPECT_NEAR(object.GetTransform().Position().y, unscaled ? 0.5f : 0, 1e-3);
  }
}

// `hub` says whether a RemoteValues component exists at all; without one the `theme` text is not
// used.
struct ThemeCase {
  const char* name;
  bool hub;
  const char* theme;
  bool blue;
};

class ThemedLook : public Ambient, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemedLook, BlueOnlyForTheExactBlueTheme) {
  const ThemeCase& c = GetParam();
  if (c.hub) Object("Hub").AddComponent<ads::RemoteValues>().ThemeChangeValue = c.theme;

  GameObject& sign = Object("Sign");
  auto& sprite = sign.AddComponent<render::SpriteRenderer>();
  auto& tint = sign.AddComponent<SpriteColorChanger>();
  tint.spriteRenderer = sprite;
  auto blue = render::Material::Create("Blue");
  auto white = render::Material::Create("White");
  GameObject& block = Object("Block");
  auto& renderer = block.AddComponent<render::MeshRenderer>();
  auto& themed = block.AddComponent<MeshMaterialChanger>();
  themed.meshRenderer = renderer;
  themed.BlueThemeMaterial = blue;
  themed.WhiteThemeMaterial = white;
  // The renderers and materials are linked after the components are added, so the look can be
  // chosen only once this frame runs.
  run_.StepFrames(1);

  // The expected colours are read from the component itself, so retuning them does not break the
  // test. The material check compares pointers: the renderer must share the very material that was
  // linked, not a copy.
  EXPECT_EQ(sprite.GetColor(), c.blue ? tint.ColorWithBlueBg : tint.ColorWithWhiteBg);
  EXPECT_EQ(renderer.SharedMaterial(), c.blue ? blue : white);
}

// The match is case-sensitive, and every other value, or no hub at all, falls back to the white
// look.
INSTANTIATE_TEST_SUITE_P(Themes, ThemedLook,
                         ::testing::Values(ThemeCase{"Blue", true, "Blue", true},
                                           ThemeCase{"LowerCaseBlue", true, "blue", false},
                                           ThemeCase{"White", true, "White", false},
                                           ThemeCase{"NoHub", false, "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Ambient, ThemedLooksWithoutALinkedRendererLeaveTheirObjectAlone) {
  // The theme is blue so that both components would have a change to make if they had a renderer
  // linked.
  Object("Hub").AddComponent<ads::RemoteValues>().ThemeChangeValue = "Blue";
  GameObject& object = Object("Block");
  auto& sprite = object.AddComponent<render::SpriteRenderer>();
  auto& renderer = object.AddComponent<render::MeshRenderer>();
  const render::Color colour = sprite.GetColor();
  const auto material = renderer.SharedMaterial();
  auto& tint = object.AddComponent<SpriteColorChanger>();
  auto& themed = object.AddComponent<MeshMaterialChanger>();
  themed.BlueThemeMaterial = render::Material::Create("Blue");
  run_.StepFrames(2);

  // Only the linked renderer is themed, never one that merely shares the object.
  EXPECT_EQ(sprite.GetColor(), colour);
  EXPECT_EQ(renderer.SharedMaterial(), material);
  // A Start that threw would have left them disabled.
  EXPECT_TRUE(tint.Enabled());
  EXPECT_TRUE(themed.Enabled());
}

// `withRotation` chooses between a turn about y and a mirrored x scale. Each row gives both values
// afterwards, so the one that was not chosen is checked to be unchanged.
struct FlipCase {
  const char* name;
  bool withRotation;
  float yAngle;
  float xScale;
  float yAngleAfter;
  float xScaleAfter;
};

class Flip : public Ambient, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(Flip, FacesTheOtherWayOnlyFromTheTwoRestingPoses) {
  const FlipCase& c = GetParam();
  GameObject& object = Object("Sign");
  object.GetTransform().SetEulerAngles({0, c.yAngle, 0});
  object.GetTransform().SetLocalScale({c.xScale, 1, 1});
  auto& flip = object.AddComponent<ChangeRotation>();
  flip.withRotation = c.withRotation;
  // No frame is stepped, so the flip must be complete when the call returns.
  flip.ChangeRotationFunc();
  EXPECT_NEAR(object.GetTransform().EulerAngles().y, c.yAngleAfter, 1e-3);
  EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(c.xScaleAfter, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Poses, Flip,
                         ::testing::Values(FlipCase{"TurnFrom0", true, 0, 1, 180, 1},
                                           FlipCase{"TurnFrom180", true, 180, 1, 0, 1},
                                           FlipCase{"TurnFrom90Stays", true, 90, 1, 90, 1},
                                           FlipCase{"MirrorFromPlusOne", false, 0, 1, 0, -1},
                                           FlipCase{"MirrorFromMinusOne", false, 0, -1, 0, 1},
                                           FlipCase{"MirrorFromTwoStays", false, 0, 2, 0, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

// A delay of 1 s of game time at half speed lasts 2 stepped seconds: the object is still active at
// 1.9 s and gone at 2.05 s.
TEST_F(Ambient, AutoDisableDeactivatesAfterEachEnablingInGameTime) {
  GameObject& object = Object("Hint");
  // Inactive while the component is added, so the delay is in place before the first enabling
  // starts the countdown.
  object.SetActive(false);
  object.AddComponent<AutoDisableOrDestroy>().delay = 1;
  object.SetActive(true);
  TimeScale(0.5f);
  run_.StepSeconds(1.9);
  EXPECT_TRUE(object.ActiveSelf());
  run_.StepSeconds(0.15);
  EXPECT_FALSE(object.ActiveSelf());

  // The second enabling must get the full delay again, so the same two samples are repeated.
  object.SetActive(true);
  run_.StepSeconds(1.9);
  EXPECT_TRUE(object.ActiveSelf());
  run_.StepSeconds(0.15);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(Ambient, AutoDestroyRemovesTheObject) {
  GameObject& object = Object("Smoke");
  auto& vanish = object.AddComponent<AutoDisableOrDestroy>();
  vanish.destroyInstead = true;
  // The Ref turns empty once the object is destroyed. The plain references `object` and `vanish`
  // dangle after the step below and must not be used there.
  engine::Ref<GameObject> ref(object);
  run_.StepSeconds(2.05);
  EXPECT_FALSE(ref);
}

TEST_F(Ambient, StepSoundPlaysOnTheFirstThirdAndFifthCall) {
  auto& manager = Object("SoundManager").AddComponent<presentation::SoundManager>();
  run_.StepSeconds(0.05);  // the manager sets up its sources shortly after it starts
  audio::AudioSource* sounds = manager.SoundsAudiosource.Get();
  ASSERT_NE(sounds, nullptr);
  auto& step = Object("Walker").AddComponent<PlayOnStepSound>();
  step.Soundclip = audio::AudioClip::Make("Step", std::vector<float>(48000, 0.1f));

  std::vector<int> counts;
  // Odd calls sound and even calls are silent, so the running count goes 1, 1, 2, 2, 3. No frames
  // are stepped in between, so it depends on the calls alone.
  for (int call = 0; call < 5; ++call) {
    step.PlaySound();
    counts.push_back(sounds->OneShotCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(Ambient, StepSoundWithoutASoundManagerStaysQuietButKeepsItsBeat) {
  auto& step = Object("Walker").AddComponent<PlayOnStepSound>();
  step.Soundclip = audio::AudioClip::Make("Step", std::vector<float>(48000, 0.1f));
  step.PlaySound();  // the first step, unheard

  auto& manager = Object("SoundManager").AddComponent<presentation::SoundManager>();
  run_.StepSeconds(0.05);
  audio::AudioSource* sounds = manager.SoundsAudiosource.Get();
  ASSERT_NE(sounds, nullptr);
  std::vector<int> counts;
  // These are the second to fourth steps overall: silent, sounding, silent, hence 0, 1, 1. If the
  // unheard step had not moved the beat on, they would give 1, 1, 2.
  for (int call = 0; call < 3; ++call) {
    step.PlaySound();
    counts.push_back(sounds->OneShotCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 1})) << "the unheard step still counts as a sounding one";
}

}  // namespace
}  // namespace lancer::level_objects
