// Power blocks and the ice ball: what each pick-up does to the level, and the ice ball's freezing.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game_core/play_plane.h"
#include "level_objects/aim_lock.h"
#include "level_objects/crack_pooler.h"
#include "level_objects/electric_effect.h"
#include "level_objects/enemy.h"
#include "level_objects/fire_effect.h"
#include "level_objects/hazard_bench.h"
#include "level_objects/ice_ball.h"
#include "level_objects/ice_lock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::level_objects {
namespace {

using testing::HazardBench;

// Exercises the pick-ups by calling their picked method directly on a block built by Block(), then
// checks the effect on enemies, balls or cracks. ExpectBurstAndOff() holds what the blocks have in
// common: the block goes inactive and its burst is left behind, active and unparented. The ice
// ball is also tested alone, moved by hand into enemies and walls to check what starts its
// countdown.
constexpr float kZ = game_core::kPlayPlaneZ;

// A block of kind T at (0, 4) under the level, with its burst effect as an inactive child.
template <typename T>
T& Block(HazardBench& bench, const char* tag) {
  // No frame is stepped here, so a test can still set fields that the block reads on its first
  // frame.
  engine::GameObject& root = bench.World().CreateObject(tag, &bench.Level().GetTransform());
  root.SetTag(tag);
  root.GetTransform().SetPosition({0, 4, kZ});
  T& block = root.AddComponent<T>();
  block.blastParticle =
      engine::Ref<engine::Transform>(bench.Piece(root, "Burst", {}, false, false).GetTransform());
  return block;
}

void ExpectBurstAndOff(const engine::Component& block, const engine::Ref<engine::Transform>& burst) {
  EXPECT_FALSE(block.GetGameObject().ActiveSelf());
  EXPECT_TRUE(burst->GetGameObject().ActiveSelf());
  EXPECT_EQ(burst->Parent(), nullptr);
  // The burst sat at offset zero under a block at height 4, so a world height of 4 after detaching
  // shows that it kept its place.
  EXPECT_FLOAT_EQ(burst->Position().y, 4.0f);
}

TEST(AimLockPickup, MarksEveryLiveEnemyOnlyAndAlwaysBursts) {
  HazardBench bench;
  Enemy& alive = bench.AddEnemy("Alive", 3);
  Enemy& dead = bench.AddEnemy("Dead", -3);
  bench.StartLevel(2);
  // Killed after the level has started, so the enemy is already counted and listed when it dies.
  dead.DeadEffect("Normal", false);
  AimLock& lock = Block<AimLock>(bench, "AimLock");
  lock.aimSprite = engine::Template{"Marker", [](engine::GameObject&) {}};
  // Whatever marker the dead enemy holds beforehand, compared at the end to show that the pick-up
  // did not touch it.
  engine::GameObject* deadMarker = dead.aimSprite.Get();

  lock.AimLockPicked();

  ExpectBurstAndOff(lock, lock.blastParticle);
  // The dead enemy is still in the list; it is passed over when markers are handed out, not when
  // the list is built.
  EXPECT_EQ(lock.allAimableEnemies.size(), 2u);
  EXPECT_EQ(bench.Count("Marker(Clone)"), 1);
  ASSERT_NE(alive.aimSprite.Get(), nullptr);
  EXPECT_EQ(alive.aimSprite->Name(), "Marker(Clone)");
  EXPECT_EQ(alive.aimSprite->GetTransform().Parent(), &alive.GetTransform());
  // World position: the enemy's x of 3, two units above its feet at y = 0, and a fixed depth.
  const glm::vec3 at = alive.aimSprite->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 3);
  EXPECT_FLOAT_EQ(at.y, 2);
  EXPECT_FLOAT_EQ(at.z, -7);
  EXPECT_EQ(dead.aimSprite.Get(), deadMarker);
}

class IceLockPickup : public ::testing::Test {
 protected:
  IceLock& Make() {
    IceLock& lock = Block<IceLock>(bench, "IceLock");
    // Copied to a local so that the template's lambda captures a plain value and not the fixture.
    const int layer = bench.enemyLayer;
    lock.iceBall = engine::Template{
        "IceBall", [layer](engine::GameObject& ball) {
          // No gravity, so a fired ball keeps its straight line and speed.
          ball.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.useGravity = false});
          ball.AddComponent<physics::SphereCollider>(1.0f, physics::ColliderDef{.isTrigger = true});
          ball.AddComponent<IceBall>().enemyLayer = physics::LayerMask::Of(layer);
        }};
    return lock;
  }
  HazardBench bench;
};

TEST_F(IceLockPickup, FiresOneBallAtEachLiveEnemyAndTheyFreezeOnArrival) {
  Enemy& left = bench.AddEnemy("Left", -6);
  Enemy& right = bench.AddEnemy("Right", 6);
  Enemy& dead = bench.AddEnemy("Dead", 0);
  bench.StartLevel(3);
  dead.DeadEffect("Normal", false);
  IceLock& lock = Make();

  lock.IceLockPicked();

  ExpectBurstAndOff(lock, lock.blastParticle);
  std::vector<physics::RigidBody*> balls;
  for (engine::GameObject* object : bench.World().Objects())
    if (object->Name() == "IceBall(Clone)") balls.push_back(object->GetComponent<physics::RigidBody>());
  // Fatal on failure, because `balls[0]` is read next. That entry is taken to be the ball for
  // "Left", the enemy added first.
  ASSERT_EQ(balls.size(), 2u);
  // Towards 3 units above the enemy: from (0, 4) to (-6, 3), so slightly down and left, at 60 m/s.
  const glm::vec3 v = balls[0]->Velocity();
  EXPECT_NEAR(glm::length(v), 60.0f, 0.01f);
  // The offset (-6, -1) has length sqrt(37), about 6.08, so x takes -0.986 of the speed and y
  // about -9.9 m/s.
  EXPECT_NEAR(v.x / 60.0f, -6.0f / std::sqrt(37.0f), 1e-3f);
  EXPECT_LT(v.y, 0.0f);

  // At 60 m/s the 6.08 units take about 0.1 s, so both balls have arrived well within this step.
  bench.run.StepSeconds(0.3);
  EXPECT_TRUE(left.haveFreezed);
  EXPECT_TRUE(right.haveFreezed);
  EXPECT_FALSE(dead.haveFreezed);
  EXPECT_TRUE(left.FrozenMesh->ActiveSelf());
  bench.run.StepSeconds(0.3);
  // The pointers are still usable because spent balls are deactivated, not destroyed.
  for (physics::RigidBody* ball : balls) EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
}

TEST_F(IceLockPickup, WithEveryEnemyDeadItFiresNothingButStillBursts) {
  Enemy& dead = bench.AddEnemy("Dead", 3);
  bench.StartLevel(1);
  dead.DeadEffect("Normal", false);
  IceLock& lock = Make();
  lock.IceLockPicked();
  ExpectBurstAndOff(lock, lock.blastParticle);
  EXPECT_EQ(bench.Count("IceBall(Clone)"), 0);
}

class IceBallContacts : public ::testing::Test {
 protected:
  // Kinematic, so the ball moves only when a test repositions it; one frame is stepped at the
  // start position before any contact.
  engine::GameObject& Ball(glm::vec3 at) {
    engine::GameObject& ball = bench.World().CreateObject("Ball");
    ball.GetTransform().SetPosition(at);
    ball.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
    ball.AddComponent<physics::SphereCollider>(0.4f, physics::ColliderDef{.isTrigger = true});
    ball.AddComponent<IceBall>().enemyLayer = physics::LayerMask::Of(bench.enemyLayer);
    bench.run.StepFrames(1);
    return ball;
  }
  engine::GameObject& Wall(glm::vec3 at, int layer) {
    engine::GameObject& wall = bench.World().CreateObject("Wall");
    wall.SetLayer(layer);
    wall.GetTransform().SetPosition(at);
    wall.AddComponent<physics::BoxCollider>(glm::vec3(1));
    return wall;
  }
  HazardBench bench;
};

TEST_F(IceBallContacts, FreezesEveryEnemyWithinTheDelayThenGoesOff) {
  Enemy& first = bench.AddEnemy("First", 3);
  Enemy& second = bench.AddEnemy("Second", 5);
  bench.StartLevel(2);
  engine::GameObject& ball = Ball({0, 1, kZ});
  ball.GetTransform().SetPosition({3, 1, kZ});
  bench.run.StepFrames(3);
  EXPECT_TRUE(first.haveFreezed);
  // The second enemy is reached while the countdown from the first contact is still running, so
  // one ball can freeze several.
  ball.GetTransform().SetPosition({5, 1, kZ});
  bench.run.StepFrames(3);
  EXPECT_TRUE(second.haveFreezed);
  EXPECT_TRUE(ball.ActiveSelf());
  // Together with the frames already stepped, this passes the delay that began at the first enemy.
  bench.run.StepSeconds(0.3);
  EXPECT_FALSE(ball.ActiveSelf());
  EXPECT_FALSE(first.isDead);  // frozen, not killed
}

TEST_F(IceBallContacts, OnlyTheEnemyLayerCountsEvenWithoutAnEnemy) {
  bench.StartLevel(0);
  Wall({3, 1, kZ}, physics::Layers::kDefault);
  Wall({6, 1, kZ}, bench.enemyLayer);  // on the enemy layer but no enemy
  engine::GameObject& ball = Ball({0, 1, kZ});
  ball.GetTransform().SetPosition({3, 1, kZ});
  // Longer than the 0.3 s that ends the ball below, so still being active means the default-layer
  // wall started no countdown.
  bench.run.StepSeconds(0.5);
  EXPECT_TRUE(ball.ActiveSelf());
  ball.GetTransform().SetPosition({6, 1, kZ});
  bench.run.StepFrames(3);
  EXPECT_TRUE(ball.ActiveSelf());
  bench.run.StepSeconds(0.3);
  EXPECT_FALSE(ball.ActiveSelf());
}

// SetUp fills the pool by hand with two cracks and shows one, so each test can tell whether
// picking the block cleared them.
class FirePickup : public ::testing::Test {
 protected:
  void SetUp() override {
    pooler = &bench.World().CreateObject("CrackPooler").AddComponent<CrackPooler>();
    pooler->poolSize = 2;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& crack = bench.World().CreateObject("Crack");
      crack.AddComponent<render::SpriteRenderer>();
      crack.SetActive(false);
      pooler->pool.emplace_back(crack);
    }
    bench.run.StepFrames(1);
    // Takes a crack from the pool and shows it; without a visible one, the cleared check would
    // pass by default.
    pooler->GetPooledObject()->SetActive(true);
    // Layer names are shared by all tests in the process, so the name is registered only if an
    // earlier test has not done so.
    if (physics::Layers::IndexOf("TreeTrunk") < 0) physics::Layers::SetName(20, "TreeTrunk");
  }
  HazardBench bench;
  CrackPooler* pooler = nullptr;
};

TEST_F(FirePickup, ATiedBlockMovesToTheTrunkLayerAndTakesItsBarrierAndTheCracks) {
  FireEffect& block = Block<FireEffect>(bench, "Fire");
  engine::GameObject& barrier = bench.World().CreateObject("Barrier");
  // Must be set before the frame below, because the tie is what moves the block to the trunk layer
  // on that frame.
  block.haveDependentObject = true;
  block.dependentObject = engine::Ref<engine::GameObject>(barrier);
  bench.run.StepFrames(1);
  EXPECT_EQ(block.GetGameObject().Layer(), physics::Layers::IndexOf("TreeTrunk"));

  block.FirePicked();
  // Gives the barrier's destruction a frame to take effect before objects are counted.
  bench.run.StepFrames(1);
  ExpectBurstAndOff(block, block.blastParticle);
  EXPECT_EQ(bench.Count("Barrier"), 0);
  for (const auto& crack : pooler->pool) EXPECT_FALSE(crack->ActiveSelf());
}

TEST_F(FirePickup, AnUntiedBlockKeepsItsLayerAndLeavesTheCracks) {
  FireEffect& block = Block<FireEffect>(bench, "Fire");
  // A layer other than the trunk's, so an unwanted move would be noticed.
  block.GetGameObject().SetLayer(3);
  bench.run.StepFrames(1);
  EXPECT_EQ(block.GetGameObject().Layer(), 3);
  block.FirePicked();
  ExpectBurstAndOff(block, block.blastParticle);
  // The crack shown in SetUp must survive, since only a tied block clears the pool.
  EXPECT_TRUE(pooler->pool[0]->ActiveSelf());
}

TEST(ElectricPickup, BurstsAndGoesOff) {
  HazardBench bench;
  ElectricEffect& block = Block<ElectricEffect>(bench, "Electric");
  bench.run.StepFrames(1);
  // This block has no further effect to check, so the shared burst check covers it.
  block.ElectricPicked();
  ExpectBurstAndOff(block, block.blastParticle);
}

}  // namespace
}  // namespace lancer::level_objects
