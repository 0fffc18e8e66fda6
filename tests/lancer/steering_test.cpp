// Drag steering of the lancer: the delta, the swing with its wrap-around, wall blocking, the tilt snap,
// and the per-frame driver from finger down to release.
#include <gtest/gtest.h>

#include "lancer_fixture.h"
#include "platform/input/input_system.h"

namespace lancer::lancers::testing {
namespace {

// Reads the pivot's z angle in degrees. The tests below expect it to stay positive, so a lean to
// the right of upright shows as a value just under 360, not as a small negative one.
float PivotAngle(const PlayerArrowController& lancer) {
  return engine::EulerAngles(lancer.pivotforPlayer->Rotation()).z;
}

struct DeltaCase {
  const char* name;
  glm::vec2 drag;
  float expected;
};

class SteeringDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(SteeringDelta, ScalesTheDragAcrossTheLancerByItsSpeedAndClampsIt) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);  // pointing up: across is x
  lancer.sensitivity = 1;
  scene.run.StepFrames(1);  // a frame of 1/60 s
  EXPECT_NEAR(lancer.CalculateRotationDelta(GetParam().drag), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, SteeringDelta,
                         ::testing::Values(DeltaCase{"SlowSmallDragIsBelowTheDeadZone", {0.1f, 0}, 0},
                                           // 1 unit in 1/60 s: speed 0.1, multiplier 0.8 + 3.7 * 0.1
                                           DeltaCase{"MediumDragGetsAPartialMultiplier", {1, 0}, 1.17f},
                                           DeltaCase{"FastDragIsClampedRight", {20, 0}, 5},
                                           DeltaCase{"FastDragIsClampedLeft", {-20, 0}, -5},
                                           DeltaCase{"DragAlongTheLancerTurnsNothing", {0, 20}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Swing, FirstStepOfASwingOnlyRecordsTheAngleThenTurnsTheShortWayThroughZero) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  scene.run.StepFrames(1);
  // One degree short of the wrap, so the next target lies on the other side of zero.
  lancer.pivotforPlayer->SetEulerAngles({0, 0, 359});
  lancer.ApplyRotation(-5);
  EXPECT_NEAR(PivotAngle(lancer), 359, 1e-3f);
  EXPECT_TRUE(lancer.hasAppliedFirstRotation);

  lancer.ApplyRotation(-5);
  // target (359 + 1 + 360) mod 360 = 0, closed by 1/60 * 15 of the one degree
  EXPECT_NEAR(lancer.targetZRotation, 0, 1e-3f);
  // 359 + 0.25 * 1 = 359.25. Blending the raw numbers from 359 to 0 would give 359 - 0.25 * 359 =
  // 269.25, a swing the long way round.
  EXPECT_NEAR(PivotAngle(lancer), 359.25f, 1e-3f);
}

TEST(WallBlocking, AWallNearTheFreeEndBlocksTurningTowardsItOnly) {
  LancerScene scene;
  // Pointing up with the bottom stuck: the free end is the top face at y = 2; right is +x.
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  // The near side of the wall is at x = 0.4, and it covers the height of the free end, from y =
  // 1.5 to 2.5.
  scene.Wall({0.4f + 0.25f, 2, kPlaneZ}, {0.5f, 1, 20});
  scene.run.StepFrames(1);
  lancer.CheckWallBlocking();
  EXPECT_TRUE(lancer.blockRight);
  EXPECT_FALSE(lancer.blockLeft);
}

TEST(WallBlocking, WithNoFaceEverKnownNothingBlocks) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  lancer.faceDetector->currentStuckFace = ArrowFace::None;
  // This wall starts at x = 0.2, nearer than in the test above, so the missing face and not the
  // distance explains why nothing blocks.
  scene.Wall({0.3f, 2, kPlaneZ}, {0.2f, 1, 20});
  scene.run.StepFrames(1);
  lancer.CheckWallBlocking();
  EXPECT_FALSE(lancer.blockRight);
  EXPECT_FALSE(lancer.blockLeft);
}

// Each pair is the tilt that is set and the tilt expected after the reset.
class TiltSnap : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(TiltSnap, SnapsOnlyTiltsStrictlyUnderTenDegrees) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  lancer.GetTransform().SetLocalEulerAngles({0, 0, GetParam().first});
  lancer.ResetRotation();
  // Normalizing makes both signs comparable, since a tilt of -10 may be read back as 350.
  EXPECT_NEAR(PlayerArrowController::NormalizeAngle(lancer.GetTransform().LocalEulerAngles().z),
              GetParam().second, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Tilts, TiltSnap,
                         ::testing::Values(std::pair{9.9f, 0.0f}, std::pair{-9.9f, 0.0f},
                                           std::pair{10.0f, 10.0f}, std::pair{-10.0f, -10.0f},
                                           std::pair{45.0f, 45.0f}));

// The range is above -180 up to and including 180, which is why 180 stays. 725 is more than one
// turn out, so a single subtraction of 360 would leave 365 instead of 5.
TEST(NormalizeAngle, MapsIntoTheHalfOpenRangeAroundZero) {
  EXPECT_FLOAT_EQ(PlayerArrowController::NormalizeAngle(190), -170);
  EXPECT_FLOAT_EQ(PlayerArrowController::NormalizeAngle(180), 180);
  EXPECT_FLOAT_EQ(PlayerArrowController::NormalizeAngle(-190), 170);
  EXPECT_FLOAT_EQ(PlayerArrowController::NormalizeAngle(725), 5);
}

TEST(FaceDetector, TheEndTouchingAWallIsStuckAndBothOrNeitherKeepTheLastFace) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  ArrowFaceDetector& faces = *lancer.faceDetector;
  // Its underside is at y = 2.01, a gap of 0.01 to the top face.
  scene.Wall({0, 2.02f, kPlaneZ}, {4, 0.02f, 20});  // just over the top face
  scene.run.StepFrames(1);
  EXPECT_EQ(faces.GetStuckFace(), ArrowFace::TopIsStuck);
  // With the top stuck, the free direction runs from the top down to the bottom.
  EXPECT_NEAR(faces.GetFreeDirection().y, -1, 1e-4f);
  // Now both ends touch, which gives no answer of its own, so the earlier TopIsStuck has to
  // survive.
  scene.Wall({0, -0.02f, kPlaneZ}, {4, 0.02f, 20});  // and just under the bottom face
  scene.run.StepFrames(1);
  EXPECT_EQ(faces.GetStuckFace(), ArrowFace::TopIsStuck);
  EXPECT_EQ(faces.GetStuckFaceTransform(), faces.topFace.Get());
}

// The driver through the real input path: the finger on the touch area and the "Mouse X" axis.
TEST(Driver, DragSwingsTheLancerAndTheAimShowsWhileTheFingerIsDown) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  lancer.sensitivity = 2;
  // Straight ahead of the lancer and 40 wide, so the aim still meets it once the lancer leans.
  scene.Wall({0, 8, kPlaneZ}, {40, 0.5f, 20});
  auto& input = input::InputSystem::Of(scene.run.World());
  input.SetScreenSize({1080, 1920});
  input.QueueDown({540, 1500});
  scene.game->OnFingerStatus = true;
  for (int i = 0; i < 30; ++i) {
    input.QueueMove({540.0f + 20 * (i + 1), 1500});
    scene.run.StepFrames(1);
  }
  EXPECT_TRUE(lancer.isAiming);
  EXPECT_TRUE(lancer.aimLine->Enabled());
  EXPECT_TRUE(lancer.isBlend);
  // Dragging right (positive delta) lowers the angle: the lancer leans right.
  EXPECT_GT(PivotAngle(lancer), 180);
  // Upright is 0, so a value from 180 to 359 is a right lean of more than one degree.
  EXPECT_LT(PivotAngle(lancer), 359);
  EXPECT_TRUE(lancer.aimHit.collider);
}

// The scene has no wall, so the aim never gets a hit and the release has nowhere to send the
// lancer: aiming ends without a tween.
TEST(Driver, ReleaseWithoutAHitDropsTheAimAndAWonLevelIgnoresTheFinger) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, 0);
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(3);
  EXPECT_FALSE(lancer.aimHit.collider);
  scene.game->OnFingerStatus = false;
  scene.run.StepFrames(2);
  EXPECT_FALSE(lancer.isAiming);
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_FALSE(lancer.aimLine->Enabled());

  // With no enemies left the level counts as won, so a new touch must not bring the aim back.
  scene.level->EnemyCounter = 0;
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(2);
  EXPECT_FALSE(lancer.isAiming);
  EXPECT_FALSE(lancer.aimLine->Enabled());
}

}  // namespace
}  // namespace lancer::lancers::testing
