// The end-of-level slow motion and zoom, the landing shake and the focus by position.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "presentation/camera_zoom_and_focus.h"
#include "presentation/camera_zoom_and_focus_by_position.h"
#include "presentation/keep_on_screen.h"
#include "presentation/shake_camera.h"
#include "presentation/slow_mo_effect.h"
#include "support/game_events_journal.h"
#include "support/test_world.h"

namespace lancer::presentation {
namespace {

using testing::TestWorld;

// Each call makes a new "Events" object with its own journal, so a test calls it once and keeps
// the reference. The world owns the journal, and the reference holds only while the world keeps
// that object.
testing::GameEventsJournal& Journal(TestWorld& run) {
  return run.World().CreateObject("Events").AddComponent<testing::GameEventsJournal>();
}

// The starts (true) and ends (false) of `effect` told to the world's game events, in order.
std::vector<bool> Told(testing::GameEventsJournal& journal, game_core::Effect effect) {
  // Events of other effects are skipped, so {true, false} means one start followed by one end of
  // this effect, whatever else was told in between.
  std::vector<bool> told;
  for (const game_core::GameEvent& event : journal.Of(game_core::GameEventKind::kEffect))
    if (event.effect == effect) told.push_back(event.active);
  return told;
}

// The steps add up to 1.95 s before the last check that it still runs and 2.05 s at the first that
// it has ended. A trigger that restarted the effect at 1.5 s would keep it going until 3.5 s and
// fail there.
TEST(SlowMoEffect, SlowsTimeAndPhysicsForTwoRealSecondsAndIgnoresASecondTrigger) {
  TestWorld run;
  auto& slowMo = run.World().CreateObject("Effects").AddComponent<SlowMoEffect>();
  engine::Time& time = run.World().GetTime();
  testing::GameEventsJournal& events = Journal(run);

  slowMo.TriggerSlowMo();
  EXPECT_TRUE(slowMo.isSlomoActive);
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.2f);
  // The fixed step shrinks with the time scale: 0.02 * 0.2 = 0.004. Physics so keeps 50 steps per
  // real second, as at full speed (0.2 / 0.004 = 1 / 0.02).
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.004f);

  run.StepSeconds(1.5);
  slowMo.TriggerSlowMo();  // neither restarts nor extends
  run.StepSeconds(0.45);
  EXPECT_TRUE(slowMo.isSlomoActive);
  run.StepSeconds(0.1);
  EXPECT_FALSE(slowMo.isSlomoActive);
  EXPECT_FLOAT_EQ(time.TimeScale(), 1);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
  // The ignored trigger must tell nothing either: a second true here would be a start without its
  // own end.
  EXPECT_EQ(Told(events, game_core::Effect::kSlowMotion), (std::vector{true, false}));
}

// A camera looking down +z from the origin, with a target up and to the right.
struct ZoomScene {
  // Owns the world that the three pointers below point into, so they are valid only as long as the
  // scene itself.
  TestWorld run;
  render::Camera* camera = nullptr;
  engine::Transform* target = nullptr;
  CameraZoomAndFocus* zoom = nullptr;

  ZoomScene() {
    engine::GameObject& cameraObject = run.World().CreateObject("Main Camera");
    camera = &cameraObject.AddComponent<render::Camera>();
    target = &run.World().CreateObject("Target").GetTransform();
    // The direction to the target is about 27 degrees off the camera's +z, far more than the 0.8
    // degrees that a dot product of 0.9999 lets through. Looking ahead, half way and at the target
    // are thus told apart.
    target->SetPosition({3, 4, 10});
    zoom = &run.World().CreateObject("Zoom").AddComponent<CameraZoomAndFocus>();
    zoom->mainCamera = engine::Ref<render::Camera>(*camera);
    // The camera and the zoom get a frame with their references in place before a test starts a
    // zoom.
    run.StepFrames(1);
  }
  glm::vec3 Forward() const { return camera->GetTransform().Forward(); }
};

TEST(CameraZoomAndFocus, ZoomsInTurnsPartWayHoldsAndReturnsOnRealTime) {
  ZoomScene scene;
  // At this scale 0.3 real seconds are only 0.06 s of game time, so a zoom counted in game time
  // would still be far from 55 at the first check.
  scene.run.World().GetTime().SetTimeScale(0.2f);  // the slow motion does not slow the zoom
  scene.zoom->StartZoomAndFocus(scene.target);

  scene.run.StepSeconds(0.3);
  EXPECT_NEAR(scene.camera->FieldOfView(), 55, 0.01);
  const glm::vec3 toTarget = glm::normalize(scene.target->Position());
  // The middle of two unit vectors, normalized again, lies on the bisector of their angle: about
  // 13 degrees from straight ahead and as far from the target.
  const glm::vec3 halfWay = glm::normalize(glm::vec3(0, 0, 1) + (toTarget - glm::vec3(0, 0, 1)) * 0.5f);
  EXPECT_GT(glm::dot(scene.Forward(), halfWay), 0.9999f);

  // 0.9 s after the start the view is still held. The next step ends at 1.22 s, by which time both
  // the field of view and the direction are back.
  scene.run.StepSeconds(0.6);
  EXPECT_NEAR(scene.camera->FieldOfView(), 55, 0.01);
  scene.run.StepSeconds(0.32);
  EXPECT_NEAR(scene.camera->FieldOfView(), 60, 0.01);
  EXPECT_GT(glm::dot(scene.Forward(), glm::vec3(0, 0, 1)), 0.9999f);
  // A finished zoom leaves no running sequence behind its handle.
  EXPECT_FALSE(scene.zoom->FocusSequence().Get());
}

// The two flags are separate because a partial turn does one without the other: 0.5 leaves the
// forward view but does not reach the target.
struct IntensityCase {
  float intensity;
  bool looksAtTarget;
  bool turns;
};

class ZoomIntensity : public ::testing::TestWithParam<IntensityCase> {};

TEST_P(ZoomIntensity, TurnsByTheFocusIntensity) {
  ZoomScene scene;
  // Set before the start, as the zoom is to turn by this value. 2 is expected to give the same
  // result as 1, so an intensity above 1 must not swing past the target.
  scene.zoom->focusIntensity = GetParam().intensity;
  scene.zoom->StartZoomAndFocus(scene.target);
  scene.run.StepSeconds(0.35);
  const glm::vec3 toTarget = glm::normalize(scene.target->Position());
  // The comparison itself is the value checked, so one body covers both the cases that must reach
  // the target and those that must not.
  EXPECT_EQ(glm::dot(scene.Forward(), toTarget) > 0.9999f, GetParam().looksAtTarget);
  EXPECT_EQ(glm::dot(scene.Forward(), glm::vec3(0, 0, 1)) < 0.9999f, GetParam().turns);
}

INSTANTIATE_TEST_SUITE_P(Intensities, ZoomIntensity,
                         ::testing::Values(IntensityCase{0, false, false}, IntensityCase{1, true, true},
                                           IntensityCase{2, true, true}, IntensityCase{0.5f, false, true}));

// Judges the restart by its first frame: from the held 55 the view must already be below 55.
// Jumping back to the resting 60 first would leave it above.
TEST(CameraZoomAndFocus, AFreshZoomRestartsFromTheCurrentView) {
  ZoomScene scene;
  testing::GameEventsJournal& events = Journal(scene.run);
  scene.zoom->StartZoomAndFocus(scene.target);
  scene.run.StepSeconds(0.5);  // held at 55
  scene.zoom->zoomInFOV = 50;
  scene.zoom->StartZoomAndFocus(scene.target);
  scene.run.StepFrames(1);
  EXPECT_LT(scene.camera->FieldOfView(), 55);
  EXPECT_GT(scene.camera->FieldOfView(), 50);
  scene.run.StepSeconds(0.3);
  EXPECT_NEAR(scene.camera->FieldOfView(), 50, 0.01);
  // The interrupted zoom tells no end and the new one no second start, so listeners see one
  // unbroken effect.
  EXPECT_EQ(Told(events, game_core::Effect::kZoom), std::vector{true}) << "one zoom, restarted";
  // Far longer than a whole zoom, so a leftover of the first sequence would have had time to tell
  // an end of its own.
  scene.run.StepSeconds(5);
  EXPECT_EQ(Told(events, game_core::Effect::kZoom), (std::vector{true, false}));
}

// With a target the view would be at 55 after this half second, so 60 shows that no zoom ran.
TEST(CameraZoomAndFocus, AMissingTargetWarnsAndLeavesTheCameraAlone) {
  ZoomScene scene;
  scene.zoom->StartZoomAndFocus(nullptr);
  scene.run.StepSeconds(0.5);
  EXPECT_TRUE(scene.run.Log().Contains(log::Level::kWarning, "Assign mainCamera and targetFocusObject!"));
  EXPECT_FLOAT_EQ(scene.camera->FieldOfView(), 60);
}

TEST(ShakeCamera, FirstShakeSpendsTheAuthoredBudgetLaterOnesPointTwo) {
  TestWorld run;
  engine::Transform& camera = run.World().CreateObject("Main Camera").GetTransform();
  camera.SetLocalPosition({0, 1, -10});
  auto& shake = run.World().CreateObject("Shake").AddComponent<ShakeCamera>();
  // Assigned before the first step, in which the shake takes the camera's local position as
  // CamPos, the place it returns to.
  shake.MainCam = engine::Ref<engine::Transform>(camera);
  testing::GameEventsJournal& events = Journal(run);
  run.StepSeconds(0.1);
  EXPECT_EQ(shake.CamPos, glm::vec3(0, 1, -10));

  // 0.5 of budget at 0.5 per second: one second of shaking, within the radius.
  const engine::Random::State gameSequence = run.World().GetRandom().GetState();
  shake.ShakeCameraFunc();
  // Gathered over all the frames, since one frame's jitter alone says little. The tolerance on the
  // radius only absorbs float rounding.
  bool moved = false;
  for (int frame = 0; frame < 55; ++frame) {
    run.StepFrames(1);
    EXPECT_LE(glm::length(camera.LocalPosition() - shake.CamPos), 0.5f + 1e-5f);
    moved = moved || camera.LocalPosition() != shake.CamPos;
  }
  EXPECT_TRUE(moved);
  // The jitter takes nothing from the game's random sequence, so a shake never changes a rival's swing.
  EXPECT_EQ(run.World().GetRandom().GetState(), gameSequence);
  shake.ShakeCameraFunc();  // during the shake: the budget goes on, not refilled
  run.StepSeconds(0.15);
  EXPECT_FALSE(shake.startShake);
  // Exact equality: the camera is put back on CamPos, not left at its last offset, so repeated
  // shakes do not let it drift.
  EXPECT_EQ(camera.LocalPosition(), shake.CamPos);
  EXPECT_FLOAT_EQ(shake.shakeDuration, 0.2f);

  // 0.2 of budget at 0.5 per second lasts 0.4 s: still shaking at 0.35 s, over at 0.45 s.
  shake.ShakeCameraFunc();
  run.StepSeconds(0.35);
  EXPECT_TRUE(shake.startShake);
  run.StepSeconds(0.1);
  EXPECT_FALSE(shake.startShake);
  // Three calls but two starts: the one made during the first shake is not told as a new effect.
  EXPECT_EQ(Told(events, game_core::Effect::kShake), (std::vector{true, false, true, false}));
}

TEST(CameraZoomAndFocusByPosition, MovesAlongTheViewRayAndBack) {
  TestWorld run;
  engine::GameObject& cameraObject = run.World().CreateObject("Main Camera");
  // The test never assigns focus.mainCamera. The component finds the camera by this tag during the
  // first frame, which the assertion below relies on.
  cameraObject.SetTag(render::Camera::kMainCameraTag);
  auto& camera = cameraObject.AddComponent<render::Camera>();
  engine::Transform& target = run.World().CreateObject("Target").GetTransform();
  target.SetPosition({0, 0, 10});
  auto& focus = run.World().CreateObject("Focus").AddComponent<CameraZoomAndFocusByPosition>();
  run.StepFrames(1);
  ASSERT_EQ(focus.mainCamera.Get(), &camera);

  focus.StartPositionFocus(&target);
  run.StepSeconds(0.32);
  EXPECT_NEAR(camera.GetTransform().Position().z, 12, 1e-3);  // the target's depth + zoomDistance
  run.StepSeconds(0.92);
  EXPECT_NEAR(camera.GetTransform().Position().z, 0, 1e-3);
}

}  // namespace
}  // namespace lancer::presentation

namespace lancer::presentation {
namespace {

// The camera stands 20 units in front of the badges' plane. Badges at x = 40 and -40 begin outside
// the margin on either side, the third near the middle.
TEST(KeepOnScreen, ABadgeByTheEdgeIsNudgedWholeIntoViewAndOneInsideStaysPut) {
  testing::TestWorld run;
  engine::World& world = run.World();
  engine::GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag(render::Camera::kMainCameraTag);
  eye.GetTransform().SetPosition({0, 0, -20});
  const render::Camera& camera = eye.AddComponent<render::Camera>();
  // The return type is spelled out because a plain auto would drop the reference and return a
  // Transform by value. halfWidth is set before the first frame, in which the badge is placed.
  auto badge = [&](float x) -> engine::Transform& {
    engine::GameObject& object = world.CreateObject("Badge");
    object.GetTransform().SetPosition({x, 2, 0});
    object.AddComponent<KeepOnScreen>().halfWidth = 2;
    return object.GetTransform();
  };
  engine::Transform& right = badge(40);
  engine::Transform& left = badge(-40);
  engine::Transform& inside = badge(0.5f);
  run.StepFrames(1);
  // lo and hi are the badge's left and right ends in viewport units, 0 to 1 across. The smaller of
  // lo and 1 - hi is the gap at the nearer edge, so one check serves both sides: on the right hi
  // ends near 0.97, on the left lo near 0.03.
  for (engine::Transform* t : {&right, &left}) {
    const float lo = camera.WorldToViewportPoint(t->Position() - glm::vec3(2, 0, 0)).x;
    const float hi = camera.WorldToViewportPoint(t->Position() + glm::vec3(2, 0, 0)).x;
    EXPECT_NEAR(std::min(lo, 1 - hi), 0.03f, 1e-3f) << "whole, at the margin";
    EXPECT_FLOAT_EQ(t->Position().y, 2);
  }
  EXPECT_FLOAT_EQ(inside.Position().x, 0.5f);
}

}  // namespace
}  // namespace lancer::presentation
