// The traced aim: its four kinds, the two lines with their point counts and colours, and the bend.
#include <gtest/gtest.h>

#include "lancer_fixture.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace lancer::lancers::testing {
namespace {

// Each scenario places colliders around a lancer, steps the scene, points launchDir along the free
// direction and runs the aim preview, then reads what the preview left on the lancer: the two
// lines, aimHit, the second target and the bounce marker. A table crosses the layouts with who
// steers and where an enemy stands. Two further tests cover the path that folds back to the pivot
// and the line colour that outlives a single trace. The bend test drives the lancer through the
// game's finger flag instead of calling the preview itself.
const render::Color kGreen{0, 1, 0, 1};
const render::Color kRed{1, 0, 0, 1};

// The preview traces along launchDir, so the direction has to be set first; otherwise the trace
// would follow whatever direction was left there. Callers step a frame between placing or
// switching colliders and calling this.
void Trace(PlayerArrowController& lancer) {
  lancer.launchDir = lancer.faceDetector->GetFreeDirection();
  lancer.UpdateAimPreview();
}

// The lancer points along +x from its pivot at the origin; its position is (1, 0).
enum class Layout { kNothing, kWall, kWallEnemyBehindIt, kMirrorMetalWall, kMetalMirror, kParallelMirrors };

// Both point counts include the start of the line, so a path with three hits has 4 points. With no
// hit there are still 2, the start and a far end.
struct AimCase {
  const char* name;
  Layout layout;
  bool enemyOnFirstLeg;
  bool computer;
  int points;
  int visiblePoints;
  render::Color visibleColour;
  bool pathHidden;  // the whole-path line made transparent
};

class AimKinds : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimKinds, LinesHoldThePathAndTheVisibleOneIsColouredByTheEnemiesOnIt) {
  const AimCase& c = GetParam();
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, -90, {.isAIObj = c.computer});
  // Read before the trace, because an aim onto metal overwrites this colour and the comparison
  // below needs the untouched one.
  const render::Color authored = Colour(lancer.aimLine);
  switch (c.layout) {
    case Layout::kNothing:
      break;
    case Layout::kWall:
      scene.Wall({6, 0, kPlaneZ});
      break;
    case Layout::kWallEnemyBehindIt:
      scene.Wall({6, 0, kPlaneZ});
      scene.Enemy({8, 0, kPlaneZ});
      break;
    case Layout::kMirrorMetalWall:
      scene.Mirror({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);  // turns +x into +y
      scene.Metal({5, 5, kPlaneZ}, {0.2f, 4, 20}, 45);    // turns +y into -x
      scene.Wall({-5, 5, kPlaneZ}, {0.5f, 4, 20});
      scene.Enemy({0, 5, kPlaneZ});  // after the metal: scared, never green
      break;
    case Layout::kMetalMirror:
      // Same two turns as the layout above with the materials swapped: +x becomes +y at the metal,
      // then -x at the mirror. The path is start, metal, mirror, pivot (4 points), while the
      // visible line stops at the metal (2 points).
      scene.Metal({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);
      scene.Mirror({5, 5, kPlaneZ}, {0.2f, 4, 20}, 45);
      break;
    case Layout::kParallelMirrors:
      // The ray bounces between x = 5 and x = -5 without end, so the trace needs its cap: 100 hits
      // plus the start give the 101 points expected.
      scene.Mirror({5, 0, kPlaneZ});
      scene.Mirror({-5, 0, kPlaneZ});
      break;
  }
  // x = 3 lies between the line's start at x = 1 and the nearest obstacle at x = 5, so this enemy
  // is on the first leg in each layout that uses it.
  if (c.enemyOnFirstLeg) scene.Enemy({3, 0, kPlaneZ});
  scene.run.StepFrames(1);
  Trace(lancer);

  EXPECT_EQ(Points(lancer.aimLine), c.points);
  EXPECT_EQ(Points(lancer.aimLineForMetal), c.visiblePoints);
  EXPECT_EQ(Colour(lancer.aimLineForMetal), c.visibleColour);
  // Hiding the path keeps the line and its points and sets alpha to 0; the remaining hue depends
  // on who steers.
  const render::Color hidden = c.computer ? render::Color{1, 0, 0, 0} : render::Color{0, 1, 0, 0};
  EXPECT_EQ(Colour(lancer.aimLine), c.pathHidden ? hidden : authored);
  EXPECT_EQ(static_cast<bool>(lancer.aimHit.collider), c.layout != Layout::kNothing);
  EXPECT_EQ(lancer.aimLine->Position(0), lancer.GetTransform().Position());
}

// The colours are mirrored between the two sides: an enemy on the visible line turns it green for
// the player and red for a computer lancer, and an empty line is the reverse.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AimKinds,
    ::testing::Values(AimCase{"NoHit", Layout::kNothing, false, false, 2, 2, kRed, false},
                      AimCase{"NoHitComputer", Layout::kNothing, false, true, 2, 2, kGreen, false},
                      AimCase{"PlainWall", Layout::kWall, false, false, 2, 2, kRed, false},
                      AimCase{"PlainWallEnemy", Layout::kWall, true, false, 2, 2, kGreen, false},
                      AimCase{"PlainWallEnemyComputer", Layout::kWall, true, true, 2, 2, kRed, false},
                      AimCase{"EnemyBehindTheWallIsNotOnTheAim", Layout::kWallEnemyBehindIt, false, false, 2,
                              2, kRed, false},
                      AimCase{"MirrorMetalWall", Layout::kMirrorMetalWall, false, false, 4, 3, kRed, false},
                      AimCase{"MirrorMetalWallEnemyBeforeTheMirror", Layout::kMirrorMetalWall, true, false, 4,
                              3, kGreen, false},
                      AimCase{"MetalThenMirrorComesBackToThePivot", Layout::kMetalMirror, false, false, 4, 2,
                              kRed, true},
                      AimCase{"MetalThenMirrorComputer", Layout::kMetalMirror, true, true, 4, 2, kRed, true},
                      AimCase{"ParallelMirrorsStopAfterTheHundredthHit", Layout::kParallelMirrors, false,
                              false, 101, 101, kRed, false}),
    [](const auto& param) { return std::string(param.param.name); });

// The last point is the pivot itself, not a ray hit, and secondTargetPoint must hold exactly the
// same position, hence the exact comparisons.
TEST(Aim, MetalThenMirrorEndsOnThePivotAndMarksTheFirstBounce) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  scene.Metal({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);
  scene.Mirror({5, 5, kPlaneZ}, {0.2f, 4, 20}, 45);
  scene.run.StepFrames(1);
  Trace(lancer);
  ASSERT_TRUE(lancer.secondTargetPoint.has_value());
  EXPECT_EQ(*lancer.secondTargetPoint, lancer.pivotforPlayer->Position());
  EXPECT_EQ(lancer.aimLine->Position(3), lancer.pivotforPlayer->Position());
  // The marker sits just past the first bounce, its up axis along the reflected (+y) ray.
  EXPECT_NEAR(lancer.mirrorPoint->Up().y, 1, 1e-4f);
  EXPECT_NEAR(lancer.mirrorPoint->Position().y - lancer.aimLine->Position(1).y, 0.01f, 1e-4f);
}

// The hidden colour is state on the line that a plain aim does not restore. Two points prove that
// the second trace did run and replaced the four-point path, while the colour stayed transparent.
TEST(Aim, AMetalAimKeepsThePathHiddenUntilAnotherMetalAim) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  engine::GameObject& metal = scene.Metal({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);
  scene.run.StepFrames(1);
  Trace(lancer);
  const render::Color hidden = Colour(lancer.aimLine);
  metal.SetActive(false);
  scene.Wall({7, 0, kPlaneZ});
  scene.run.StepFrames(1);
  Trace(lancer);
  EXPECT_EQ(Points(lancer.aimLine), 2);
  EXPECT_EQ(Colour(lancer.aimLine), hidden);
}

// Holding the finger down bends the spear once the hold passes the delay: two frames are 0.033 s,
// three are 0.05 s. The wall gives the release something to fly to, and the landing has to undo
// the bend.
TEST(Bend, BendsOncePerSwingAndAgainAfterALanding) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, -90);
  scene.Wall({6, 0, kPlaneZ});
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(2);
  EXPECT_FALSE(lancer.isBlend);  // 1/30 s is not past 0.04 s
  scene.run.StepFrames(1);
  EXPECT_TRUE(lancer.isBlend);
  // Bending pulls the free end down from 1 to 0.4 in local height, so anything aimed from the top
  // face starts from the bent position.
  EXPECT_NEAR(lancer.faceDetector->topFace->LocalPosition().y, 0.4f, 1e-5f);
  scene.run.StepSeconds(0.3);
  EXPECT_NEAR(lancer.skinMesh->BlendShapeWeight(0), 100, 1e-3f);

  // Half a second covers both the flight and the straightening; the blend weight and the top face
  // must return to their rest values, or the next swing would start already bent.
  scene.game->OnFingerStatus = false;
  scene.run.StepSeconds(0.5);
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_FALSE(lancer.isBlend);
  EXPECT_NEAR(lancer.skinMesh->BlendShapeWeight(0), 0, 1e-3f);
  EXPECT_NEAR(lancer.faceDetector->topFace->LocalPosition().y, 1, 1e-5f);
}

}  // namespace
}  // namespace lancer::lancers::testing
