// Landings as a player sees them: the spear's point sunk a little into the surface with its body out,
// the stuck end found by the face probes, and the next swing and shot from there reaching the next wall.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "lancer_fixture.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/game_events_journal.h"
#include "support/recording_feedback.h"

namespace lancer::lancers::testing {
namespace {

constexpr float kRoom = 6;  // inner faces of the four walls at x = ±6 and y = ±6

/// A closed room of plain walls around the origin.
void Room(LancerScene& scene) {
  scene.Wall({kRoom + 0.25f, 0, kPlaneZ}, {0.5f, 2 * kRoom + 1, 20});
  scene.Wall({-kRoom - 0.25f, 0, kPlaneZ}, {0.5f, 2 * kRoom + 1, 20});
  scene.Wall({0, kRoom + 0.25f, kPlaneZ}, {2 * kRoom + 1, 0.5f, 20});
  scene.Wall({0, -kRoom - 0.25f, kPlaneZ}, {2 * kRoom + 1, 0.5f, 20});
}

/// Where a ray from inside the room leaves it, and the inward normal there.
std::pair<glm::vec3, glm::vec3> RoomExit(glm::vec3 from, glm::vec3 dir) {
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 normal{0};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dir[axis]) < 1e-6f) continue;
    const float side = dir[axis] > 0 ? kRoom : -kRoom;
    const float t = (side - from[axis]) / dir[axis];
    if (t > 0 && t < best) {
      best = t;
      normal = glm::vec3(0);
      normal[axis] = dir[axis] > 0 ? -1.0f : 1.0f;
    }
  }
  glm::vec3 exit = from + best * dir;
  exit.z = kPlaneZ;
  return {exit, normal};
}

/// A whole shot through the driver: finger down for a few frames without a drag, release, flight.
/// Returns the end of the traced path and the direction of its last leg.
std::pair<glm::vec3, glm::vec3> Shoot(LancerScene& scene, PlayerArrowController& lancer) {
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(3);
  const int n = lancer.aimLine->PositionCount();
  const glm::vec3 end = lancer.aimLine->Position(n - 1);
  const glm::vec3 last = glm::normalize(end - lancer.aimLine->Position(n - 2));
  scene.game->OnFingerStatus = false;
  scene.run.StepFrames(1);
  scene.run.StepSeconds(1.2);
  return {end, last};
}

/// The world position of the spear model's point (the mesh reaches past the end faces).
glm::vec3 SpearTip(PlayerArrowController& lancer) {
  const render::Bounds& bounds = lancer.skinMesh->SharedMesh()->bounds;
  return lancer.skinMesh->GetTransform().TransformPoint({0, bounds.max.y, 0});
}

/// Everything a landing at `hit` on a surface facing `normal` must leave true.
void ExpectStuckAt(PlayerArrowController& lancer, glm::vec3 hit, glm::vec3 normal, glm::vec3 flight,
                   const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_FALSE(lancer.isTweening);
  ArrowFaceDetector& faces = *lancer.faceDetector;
  const ArrowFace probed = faces.GetStuckFace();
  ASSERT_NE(probed, ArrowFace::None);
  const engine::Transform& stuck = *faces.GetStuckFaceTransform();
  // The probe found the end that led the flight, resting on the surface.
  EXPECT_GT(glm::dot(stuck.Position() - lancer.GetTransform().Position(), flight), 0.9f);
  EXPECT_LT(glm::distance(glm::vec2(stuck.Position()), glm::vec2(hit)), faces.detectDistance);
  EXPECT_EQ(lancer.pivotPoint.Get(), &stuck);
  // The point is sunk a little; the body stands out of the surface.
  const float sunk = glm::dot(hit - SpearTip(lancer), normal);
  EXPECT_GT(sunk, 0.05f);
  EXPECT_LT(sunk, 0.4f);
  EXPECT_GT(glm::dot(lancer.GetTransform().Position() - hit, normal), 0.4f);
  // Hanging on the pivot at the hit, pointing back out along the way it came.
  EXPECT_EQ(lancer.GetTransform().Parent(), lancer.pivotforPlayer.Get());
  EXPECT_LT(glm::distance(glm::vec2(lancer.pivotforPlayer->Position()), glm::vec2(hit)), 0.05f);
  EXPECT_GT(glm::dot(faces.GetFreeDirection(), -flight), 0.999f);
}

struct LandingCase {
  const char* name;
  float heading;  // the lancer's first heading, degrees from +y towards -x
  float swing;    // degrees the pivot is swung after the first landing
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, TheSpearSticksPointFirstAndTheNextSwingAndShotReachTheNextWall) {
  LancerScene scene;
  Room(scene);
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, GetParam().heading);
  scene.run.StepFrames(1);

  const glm::vec3 first = engine::Euler(0, 0, GetParam().heading) * glm::vec3(0, 1, 0);
  const auto [hit1, normal1] = RoomExit({0, 0, 0}, first);
  EXPECT_LT(glm::distance(Shoot(scene, lancer).first, hit1), 1e-3f);
  ExpectStuckAt(lancer, hit1, normal1, first, "first landing");
  const ArrowFace firstFace = lancer.faceDetector->currentStuckFace;

  // The swing turns the pivot: the stuck point stays where it is and the body stays out of the wall.
  engine::Transform& pivot = *lancer.pivotforPlayer;
  pivot.SetEulerAngles({0, 0, engine::EulerAngles(pivot.Rotation()).z + GetParam().swing});
  const glm::vec3 second = lancer.faceDetector->GetFreeDirection();
  EXPECT_GT(glm::dot(lancer.GetTransform().Position() - hit1, normal1), 0.3f);
  const auto [hit2, normal2] = RoomExit(hit1, second);
  EXPECT_LT(glm::distance(Shoot(scene, lancer).first, hit2), 0.05f);
  ExpectStuckAt(lancer, hit2, normal2, second, "second landing");
  EXPECT_NE(lancer.faceDetector->currentStuckFace, firstFace);  // the other end leads every shot

  const glm::vec3 third = lancer.faceDetector->GetFreeDirection();
  const auto [hit3, normal3] = RoomExit(hit2, third);
  EXPECT_LT(glm::distance(Shoot(scene, lancer).first, hit3), 0.05f);
  ExpectStuckAt(lancer, hit3, normal3, third, "third landing");
}

INSTANTIATE_TEST_SUITE_P(Walls, Landing,
                         ::testing::Values(LandingCase{"Right", -90, 30}, LandingCase{"Left", 90, -30},
                                           LandingCase{"Up", 0, 45}, LandingCase{"Down", 180, -45},
                                           LandingCase{"AtAnAngle", -60, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// A bounced path ends on the room's top wall; the lancer sticks there and its next shot bounces back.
class PathEndLanding : public ::testing::TestWithParam<const char*> {};

TEST_P(PathEndLanding, TheLastLegSticksLikeAPlainLandingAndTheNextShotWorks) {
  LancerScene scene;
  Room(scene);
  scene.Box(GetParam(), {4, 0, kPlaneZ}, {0.2f, 4, 20}, -45);  // +x into +y, -y into -x
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, -90);
  scene.run.StepFrames(1);
  const float bounceX = 4 - 0.1f * std::sqrt(2.0f);  // the surface of the 0.2 thick slab
  const auto [end, leg] = Shoot(scene, lancer);
  EXPECT_LT(glm::distance(end, glm::vec3(bounceX, kRoom, kPlaneZ)), 0.02f);  // bounced 0.01 off the slab
  ExpectStuckAt(lancer, end, {0, -1, 0}, leg, "path end");
  EXPECT_EQ(scene.ActiveCracks(), 1);  // the wall at the end; the bounce itself leaves none

  // Back down onto the slab and off it to the left wall. The first landing's half turn is not exact,
  // so the way back drifts a little from the way there.
  const auto [back, backLeg] = Shoot(scene, lancer);
  EXPECT_LT(glm::distance(back, glm::vec3(-kRoom, 0, kPlaneZ)), 0.3f);
  ExpectStuckAt(lancer, back, {1, 0, 0}, backLeg, "back off the bounce");
}

INSTANTIATE_TEST_SUITE_P(Bounces, PathEndLanding,
                         ::testing::Values(content::layers::kMirror, content::layers::kMetal));

// The lancer's one state through a shot: swinging while the finger is down, flying from the release,
// landed when it sticks; dead for good once an opponent kills it.
TEST(LancerStateOfAShot, LandedSwingingFlyingLandedThenDead) {
  LancerScene scene;
  Room(scene);
  auto& events = scene.run.World().CreateObject("Events").AddComponent<::lancer::testing::GameEventsJournal>();
  PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, -90);
  scene.run.StepFrames(1);
  EXPECT_EQ(lancer.State(), LancerState::kLanded);
  scene.game->OnFingerStatus = true;
  scene.run.StepFrames(3);
  EXPECT_EQ(lancer.State(), LancerState::kSwinging);
  scene.game->OnFingerStatus = false;
  scene.run.StepFrames(1);
  EXPECT_EQ(lancer.State(), LancerState::kFlying);
  EXPECT_EQ(events.Count(game_core::GameEventKind::kLanded), 0);
  scene.run.StepSeconds(1.2);
  EXPECT_EQ(lancer.State(), LancerState::kLanded);
  const auto landings = events.Of(game_core::GameEventKind::kLanded);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].subject.Get(), &lancer);
  // Contacts still armed after the rest at the end of an aim-lock chain: still landed.
  lancer.isLaunched = true;
  EXPECT_EQ(lancer.State(), LancerState::kLanded);
  lancer.DieByOpponent(nullptr);
  EXPECT_EQ(lancer.State(), LancerState::kDead);
}

// What a shot asks of the scene's screens, sounds and camera, in order: the touch in every frame of the
// press (it hides a tutorial), the bend's stretch, the bounce's own sound, a shake at every landing, the
// wall hit where the path ends.
TEST(LandingFeedback, EachSurfaceSoundsItselfAndEveryLandingShakes) {
  using ::lancer::testing::Journal;
  struct Case {
    const char* bounce;  // the slab's layer, nullptr for a plain shot at the wall
    Journal calls;
  };
  const char* kTouch = "PlayAreaTouched";
  const Case cases[] = {
      {nullptr, {kTouch, kTouch, kTouch, "PlayElasticSound", "PlayWallHitSound", "ShakeCameraFunc"}},
      {content::layers::kMirror,
       {kTouch, kTouch, kTouch, "PlayElasticSound", "PlayMirrorSound", "ShakeCameraFunc", "ShakeCameraFunc",
        "PlayWallHitSound"}},
      {content::layers::kMetal,
       {kTouch, kTouch, kTouch, "PlayElasticSound", "PlayMattleSound", "ShakeCameraFunc", "ShakeCameraFunc",
        "PlayWallHitSound"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bounce ? c.bounce : "wall");
    LancerScene scene;
    Room(scene);
    ::lancer::testing::RecordingFeedback feedback(scene.run.World());
    if (c.bounce) scene.Box(c.bounce, {4, 0, kPlaneZ}, {0.2f, 4, 20}, -45);
    PlayerArrowController& lancer = scene.Lancer({0, 0, kPlaneZ}, -90);
    lancer._shakeCamera = engine::Ref<game_core::CameraShake>(feedback.CameraShake());
    scene.run.StepFrames(1);
    Shoot(scene, lancer);
    EXPECT_EQ(feedback.Calls(), c.calls);
  }
}

}  // namespace
}  // namespace lancer::lancers::testing
