// Drag steering of the lancer: the delta, the swing with its wrap-around, wall blocking, the tilt snap,
// the per-frame driver from finger down to release, and the Direct aim option.
#include <gtest/gtest.h>

#include <memory>

#include "lancer_fixture.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs_store.h"
#include "support/temp_dir.h"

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

// ---- Direct aim ----

// A lancer scene whose store holds the Direct aim option.
struct AimScene {
  explicit AimScene(int directAim) : prefs(store::PrefsStore::Open(folder.Path() / "prefs.db")) {
    prefs->SetInt(kDirectAimKey, directAim);
    scene.run.World().SetPrefs(*prefs);
  }
  ::lancer::testing::TempDir folder;
  std::unique_ptr<store::PrefsStore> prefs;
  LancerScene scene;  // after the store it reads
};

// Finger down at a screen edge and resting while the spear bends, a drag of `pixels` across the screen
// (right when positive) over `frames` frames, then `settle` frames held still. The pivot's turn in
// degrees, counter-clockwise positive.
float DragTurn(LancerScene& scene, PlayerArrowController& lancer, float pixels, int frames, int settle = 40,
               glm::vec2 screen = {1080, 1920}) {
  auto& input = input::InputSystem::Of(scene.run.World());
  input.SetScreenSize(screen);
  const float startX = pixels > 0 ? 0 : screen.x;
  const float y = screen.y * 0.75f;
  scene.run.StepFrames(1);
  const float start = PivotAngle(lancer);
  input.QueueDown({startX, y});
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(5);
  for (int i = 1; i <= frames; ++i) {
    input.QueueMove({startX + pixels * static_cast<float>(i) / static_cast<float>(frames), y});
    scene.run.StepFrames(1);
  }
  scene.run.StepFrames(settle);
  return PlayerArrowController::NormalizeAngle(PivotAngle(lancer) - start);
}

struct WidthCase {
  const char* name;
  int directAim;
  float heading;  // degrees from up towards the left
  glm::vec2 screen;
  float minTurn, maxTurn;
};

class DirectAimWidth : public ::testing::TestWithParam<WidthCase> {};

// The first frame of the swing only records the angle, so a 30-frame drag turns 29/30 of 135 degrees.
TEST_P(DirectAimWidth, ADragOfOneScreenWidthTurnsTheSameWayWhicheverWayTheLancerFaces) {
  const WidthCase& c = GetParam();
  AimScene aim(c.directAim);
  PlayerArrowController& lancer = aim.scene.Lancer({0, 0, kPlaneZ}, c.heading);
  const float turn = DragTurn(aim.scene, lancer, c.screen.x, 30, 40, c.screen);
  EXPECT_GE(turn, c.minTurn);
  EXPECT_LE(turn, c.maxTurn);
}

INSTANTIATE_TEST_SUITE_P(
    Lancers, DirectAimWidth,
    ::testing::Values(WidthCase{"OnAFloorPointingUp", 1, 0, {1080, 1920}, -131, -130},
                      WidthCase{"OnALeftWallPointingRight", 1, -90, {1080, 1920}, -131, -130},
                      WidthCase{"OnACeilingPointingDown", 1, 180, {1080, 1920}, -131, -130},
                      WidthCase{"OnATallPhone", 1, 0, {1440, 3120}, -131, -130},
                      // Off: the original steering, a quarter degree a frame, mirrored by the facing.
                      WidthCase{"OffPointingUp", 0, 0, {1080, 1920}, -7.5f, -7},
                      WidthCase{"OffPointingDown", 0, 180, {1080, 1920}, 7, 7.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DirectAim, AWallBesideTheFreeEndBlocksTurningTowardsItOnly) {
  for (const float pixels : {1080.0f, -1080.0f}) {
    SCOPED_TRACE(pixels);
    AimScene aim(1);
    PlayerArrowController& lancer = aim.scene.Lancer({0, 0, kPlaneZ}, 0);
    // Right of the free end, straight and bent (the bend draws the top face in to y = 1.4).
    aim.scene.Wall({0.4f + 0.25f, 1.7f, kPlaneZ}, {0.5f, 1, 20});
    const float turn = DragTurn(aim.scene, lancer, pixels, 30);
    if (pixels > 0) {
      EXPECT_NEAR(turn, 0, 1e-3f);
    } else {
      EXPECT_GT(turn, 120);
    }
  }
}

// Large steps must not carry the free end past where the wall rays would have stopped a slow turn.
TEST(DirectAim, AFlickStopsAtAWallWhereASlowDragStops) {
  auto stop = [](int frames) {
    AimScene aim(1);
    PlayerArrowController& lancer = aim.scene.Lancer({0, 0, kPlaneZ}, 0);
    // Its face at x = 1.2, within reach of the bent spear's free end (1.4 from the pivot).
    aim.scene.Wall({1.45f, 0, kPlaneZ}, {0.5f, 20, 20});
    const float turn = DragTurn(aim.scene, lancer, 1080, frames);
    EXPECT_LT(lancer.faceDetector->topFace->Position().x, 1.2f);
    return turn;
  };
  const float slow = stop(60);
  const float flick = stop(3);
  EXPECT_LT(slow, -25);
  EXPECT_GT(slow, -50);
  EXPECT_NEAR(flick, slow, 1.0f);
}

TEST(DirectAim, TheOptionIsReadWhenASwingStarts) {
  AimScene aim(0);
  PlayerArrowController& lancer = aim.scene.Lancer({0, 0, kPlaneZ}, 0);
  auto& input = input::InputSystem::Of(aim.scene.run.World());
  aim.scene.game->OnFingerStatus = true;
  aim.scene.run.StepFrames(1);
  aim.prefs->SetInt(kDirectAimKey, 1);  // switched on during a swing
  EXPECT_NEAR(DragTurn(aim.scene, lancer, 1080, 30), -7.25f, 0.25f);
  input.QueueUp({1080, 1440});
  aim.scene.game->OnFingerStatus = false;
  aim.scene.run.StepFrames(2);
  EXPECT_NEAR(DragTurn(aim.scene, lancer, -1080, 30), 130.5f, 0.5f);
}

}  // namespace
}  // namespace lancer::lancers::testing
