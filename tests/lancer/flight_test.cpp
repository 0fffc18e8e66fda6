// Launch and flight: the first leg and its landing, the later legs of a bounced path, cracks.
#include <gtest/gtest.h>

#include "lancer_fixture.h"
#include "platform/physics/rigid_body.h"

namespace lancer::lancers::testing {
namespace {

// Flights are launched against a traced path, then sampled at chosen times to see which leg is
// running, where the spear's ends are and how many cracks have appeared. The aim here comes before
// a launch because LaunchTo takes the traced hit point, and a bounced flight follows the remaining
// points of the aim line. Log messages and active cracks show which surfaces were reached, while
// isTweening and isLaunched tell movement from being in a shot. Clones, aim-lock turns and the
// idle sway are checked around that same cycle.
void Aim(LancerScene& scene, PlayerArrowController& lancer) {
  scene.run.StepFrames(1);
  lancer.launchDir = lancer.faceDetector->GetFreeDirection();
  lancer.UpdateAimPreview();
}

/// The end face nearer to `point`: the one that led the flight there.
glm::vec3 FaceNearest(PlayerArrowController& lancer, glm::vec3 point) {
  // After bounces either end may be in front, so the two are compared by distance instead of
  // assuming the top face leads.
  const glm::vec3 top = lancer.faceDetector->topFace->Position();
  const glm::vec3 bottom = lancer.faceDetector->bottomFace->Position();
  return glm::distance(top, point) < glm::distance(bottom, point) ? top : bottom;
}

// Matches whole messages, so "Mirror" does not count a longer message that merely contains it.
int Count(LancerScene& scene, const char* message) {
  int count = 0;
  for (const log::Entry& entry : scene.run.Log().Entries()) count += entry.message == message;
  return count;
}

// The flight covers x = 1 to 9.99. It is sampled at 0.2 s, still under way, and at 0.32 s, when it
// must be over, which brackets the move duration.
TEST(Flight, APlainWallIsReachedInMoveDurationJustShortOfTheHitAndCracks) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();  // at (1, 0) pointing +x
  scene.Wall({11.25f, 0, kPlaneZ});                // face at x = 11
  Aim(scene, lancer);
  ASSERT_NEAR(lancer.aimHit.point.x, 11, 1e-4f);
  lancer.LaunchTo(lancer.aimHit.point);
  EXPECT_TRUE(lancer.isLaunched);
  EXPECT_FALSE(lancer.rb->IsKinematic());

  scene.run.StepSeconds(0.2);
  EXPECT_TRUE(lancer.isTweening);
  EXPECT_GT(lancer.GetTransform().Position().x, 5);
  EXPECT_LT(lancer.GetTransform().Position().x, 10);
  scene.run.StepSeconds(0.12);
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_FALSE(lancer.isLaunched);
  EXPECT_TRUE(lancer.rb->IsKinematic());
  // The leading end stops 0.01 short; the lancer's middle a spear's half-length further back.
  EXPECT_NEAR(lancer.faceDetector->topFace->Position().x, 11 - 0.01f, 1e-3f);
  EXPECT_NEAR(lancer.GetTransform().Position().x, 11 - 1.01f, 1e-3f);
  // Landing hangs the lancer under its pivot again, and the pivot has to stay on the play plane
  // for the next aim to start there.
  EXPECT_EQ(lancer.GetTransform().Parent(), lancer.pivotforPlayer.Get());
  EXPECT_NEAR(lancer.pivotforPlayer->Position().z, kPlaneZ, 1e-5f);
  EXPECT_EQ(scene.ActiveCracks(), 1);
}

// Each leg's end is checked before the next one finishes, so the sample times follow the legs and
// the 0.05 s pause between the first two. Cracks go 0 at the mirror, 1 at the metal and 2 at the
// wall.
TEST(Flight, ABouncedPathFliesEveryLegAndCracksOnlyOffMirrors) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  scene.Mirror({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);  // +x into +y
  scene.Metal({5, 5, kPlaneZ}, {0.2f, 4, 20}, 45);    // +y into -x
  scene.Wall({-5, 5, kPlaneZ}, {0.5f, 4, 20});
  Aim(scene, lancer);
  ASSERT_EQ(lancer.aimLine->PositionCount(), 4);
  const glm::vec3 end = lancer.aimLine->Position(3);
  lancer.LaunchTo(lancer.aimHit.point);

  scene.run.StepSeconds(0.32);  // first leg done: on the mirror, no crack, the pause running
  EXPECT_TRUE(lancer.isTweening);
  EXPECT_EQ(Count(scene, "Mirror"), 1);
  EXPECT_EQ(scene.ActiveCracks(), 0);
  scene.run.StepSeconds(0.05 + 0.13);  // the metal leg
  EXPECT_EQ(Count(scene, "metal second"), 1);
  EXPECT_EQ(scene.ActiveCracks(), 1);  // metal cracks too
  EXPECT_TRUE(lancer.isTweening);
  scene.run.StepSeconds(0.16);  // the last leg to the wall
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_FALSE(lancer.isLaunched);
  EXPECT_EQ(scene.ActiveCracks(), 2);
  // The last leg flies along -x, so stopping 0.01 short means a larger x: the wall's face is at
  // -4.75, the leading end rests near -4.74 and the middle near -3.74.
  EXPECT_NEAR(FaceNearest(lancer, end).x, end.x + 0.01f, 1e-2f);
  EXPECT_NEAR(FaceNearest(lancer, end).y, end.y, 1e-2f);
  EXPECT_NEAR(lancer.GetTransform().Position().x, end.x + 1.01f, 1e-2f);
}

// A single point is just the start, with no leg to fly, so the call must return without marking
// the lancer as moving.
TEST(Flight, LaterLegsNeedAPathOfTwoPoints) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  lancer.aimLine->SetPositionCount(1);
  lancer.LaunchToSecondTarget();
  EXPECT_FALSE(lancer.isTweening);
}

TEST(Flight, AnEmptyCrackPoolPlacesNothingAndTheLandingGoesOn) {
  LancerScene scene;
  // Cracks already active are in use, so switching all of them on leaves the pool nothing to hand
  // out.
  for (auto& crack : scene.cracks->pool) crack->SetActive(true);
  PlayerArrowController& lancer = scene.Lancer();
  scene.Wall({6, 0, kPlaneZ});
  Aim(scene, lancer);
  lancer.LaunchTo(lancer.aimHit.point);
  scene.run.StepSeconds(0.4);
  EXPECT_FALSE(lancer.isTweening);
}

// No aim is made beforehand: LaunchOnStart finds its own target along the free direction. The aim
// line is switched off, and the leading end still stops 0.01 short of the wall's face at 5.75.
TEST(Flight, ACloneLaunchesAtOnceAlongItsFreeDirection) {
  LancerScene scene;
  scene.Wall({6, 0, kPlaneZ});
  PlayerArrowController& clone = scene.Lancer({0, 0, kPlaneZ}, -90, {.isCloneObj = true});
  scene.run.StepFrames(1);
  clone.LaunchOnStart(0);
  EXPECT_TRUE(clone.isTweening);
  EXPECT_FALSE(clone.aimLine->Enabled());
  scene.run.StepSeconds(0.4);
  EXPECT_NEAR(clone.faceDetector->topFace->Position().x, 5.75f - 0.01f, 1e-3f);
}

// The target is straight below with no collider on the way. Both flags are set by hand to imitate
// a lancer in the middle of a shot. The turn must finish with the body where it was, clearing
// isTweening but leaving isLaunched set.
TEST(Flight, AnAimLockTurnWithNothingAheadLandsInPlace) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();
  engine::GameObject& target = scene.run.World().CreateObject("Target");
  target.GetTransform().SetPosition({1, -20, kPlaneZ});
  lancer.nextTarget = target.GetTransform();
  scene.run.StepFrames(1);
  const glm::vec3 before = lancer.GetTransform().Position();
  lancer.isTweening = lancer.isLaunched = true;
  lancer.AimTarget();
  scene.run.StepSeconds(0.3);
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_TRUE(lancer.isLaunched);  // the chain stays in the shot
  EXPECT_NEAR(glm::distance(lancer.GetTransform().Position(), before), 0, 1e-3f);
}

// A signed angle is needed because the sway goes both ways about zero: a swing of -2 degrees read
// as 358 would break the comparison with the small amplitude.
float ModelAngle(const PlayerArrowController& lancer) {
  return PlayerArrowController::NormalizeAngle(engine::EulerAngles(lancer.Lancer->LocalRotation()).z);
}

// The sway turns the model child, not the body, so aiming from a resting lancer is unaffected. A
// quarter of the period is the widest point, where the free end has moved visibly and the stuck
// end has barely shifted.
TEST(Idle, TheRestingSpearSwaysAboutItsStuckEndPausesInFlightAndSwaysAgainOnceLanded) {
  LancerScene scene;
  PlayerArrowController& lancer = scene.Lancer();  // stuck by its bottom at the origin, pointing +x
  scene.Wall({11.25f, 0, kPlaneZ});
  scene.run.StepFrames(1);
  const glm::vec3 body = lancer.GetTransform().Position();
  const glm::vec3 stuckEnd = lancer.Lancer->TransformPoint({0, -1, 0});
  const glm::vec3 freeEnd = lancer.Lancer->TransformPoint({0, 1, 0});
  scene.run.StepSeconds(content::kIdleSwaySeconds / 4);  // the widest point of the sway
  EXPECT_NEAR(std::abs(ModelAngle(lancer)), content::kIdleSwayDegrees, 0.2f);
  EXPECT_GT(glm::distance(lancer.Lancer->TransformPoint({0, 1, 0}), freeEnd), 0.03f);
  EXPECT_LT(glm::distance(lancer.Lancer->TransformPoint({0, -1, 0}), stuckEnd), 2e-3f);
  EXPECT_LT(glm::distance(lancer.GetTransform().Position(), body), 1e-6f) << "body and aim origin stay";

  Aim(scene, lancer);
  lancer.LaunchTo(lancer.aimHit.point);
  scene.run.StepFrames(2);
  // Sampled two frames after launch and again 0.1 s later, both before landing; an equal angle
  // shows that the sway is held during flight.
  const float inFlight = ModelAngle(lancer);
  scene.run.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(ModelAngle(lancer), inFlight);
  scene.run.StepSeconds(0.3);
  ASSERT_FALSE(lancer.isTweening);
  const float landed = ModelAngle(lancer);
  scene.run.StepSeconds(0.3);
  EXPECT_GT(std::abs(ModelAngle(lancer) - landed), 0.1f);
}

}  // namespace
}  // namespace lancer::lancers::testing
