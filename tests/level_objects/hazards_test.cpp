// Hazards: breakable objects, ice blocks, fans, drums, tree trunks, saws and balloons, struck by a real
// lancer through the physics contacts; each reacts once.

#include <gtest/gtest.h>

#include "game_core/play_plane.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/activate_destruction.h"
#include "level_objects/balloon_controller.h"
#include "level_objects/drum_blast.h"
#include "level_objects/enemy.h"
#include "level_objects/fan.h"
#include "level_objects/hazard_bench.h"
#include "level_objects/ice_break.h"
#include "level_objects/lancer_break.h"
#include "level_objects/tree_trunk.h"
#include "level_objects/trigger_by_player.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace lancer::level_objects {
namespace {

using testing::HazardBench;
using testing::LancerProbe;

// Tests here build a hazard on a HazardBench, send a lancer into it through simulated contacts,
// then read the hazard's flags, its loose parts' bodies and parents, and the counted feedback
// calls. Parts are wired to the hazard's fields before the strike, often with one stepped frame in
// between. Repeat strikes come either from a second pass or from calling the handler directly, and
// the counts must then stay where they were. The breakable box has a shared builder, while the
// drum and the trunk use fixtures that keep the hazard for the test's lifetime.
constexpr float kZ = game_core::kPlayPlaneZ;

// Dereferences the lookup unchecked, so the object must carry a RigidBody. Pieces made with `body`
// false, such as "Dust", must not be passed.
physics::RigidBody& Body(engine::GameObject& object) {
  return *object.GetComponent<physics::RigidBody>();
}

// The solid contact a second strike by `lancer` would report.
physics::Collision HitBy(const LancerProbe& lancer) {
  // Only the collider is filled in; everything else keeps its default, so this suits handlers that
  // need no more than to know who struck.
  physics::Collision collision;
  collision.collider = engine::Ref<physics::Collider>(*lancer.object->GetComponent<physics::Collider>());
  return collision;
}

// A box at x = 6 with two pieces (one without a body) and a crate resting on it.
struct Breakable {
  // Borrowed pointers into the bench's world. The two pieces are removed about five seconds after
  // the break, so `withBody` and `withoutBody` must not be read after that; the crate outlives
  // them.
  ActivateDestruction* box = nullptr;
  engine::GameObject* withBody = nullptr;
  engine::GameObject* withoutBody = nullptr;
  engine::GameObject* crate = nullptr;
};

// `trigger` picks which contact path is tested: false gives a solid box for a thrown lancer, true
// gives a trigger for one moved into it.
Breakable MakeBreakable(HazardBench& bench, bool trigger) {
  engine::GameObject& root = bench.World().CreateObject("Box");
  root.GetTransform().SetPosition({6, 0, kZ});
  Breakable made;
  made.box = &root.AddComponent<ActivateDestruction>();
  auto& renderer = root.AddComponent<render::MeshRenderer>();
  auto& collider =
      root.AddComponent<physics::BoxCollider>(glm::vec3(1), physics::ColliderDef{.isTrigger = trigger});
  made.box->mr = engine::Ref<render::MeshRenderer>(renderer);
  made.box->col = engine::Ref<physics::Collider>(collider);
  made.box->doChildParentNull = true;
  made.box->Clip = bench.breakClip;
  // Both pieces start inactive, so a piece found active later was switched on by the break. They
  // differ in the body, which decides whether the break can scatter them.
  made.withBody = &bench.Piece(root, "Piece", {0.3f, 0.3f, 0}, false);
  made.withoutBody = &bench.Piece(root, "Dust", {-0.3f, 0, 0}, false, false);
  made.box->Childs = {engine::Ref<engine::Transform>(made.withBody->GetTransform()),
                      engine::Ref<engine::Transform>(made.withoutBody->GetTransform())};
  made.crate = &bench.Piece(root, "Crate", {0, 1, 0});
  // The load has two switches: this one says there is a load to release, the next asks for it to
  // be unparented as well. The fan test sets only the first and expects the load to keep its
  // parent.
  made.box->haveDependentObject = true;
  made.box->dependentObjectParentNull = true;
  made.box->dependentObject = engine::Ref<engine::GameObject>(*made.crate);
  // Runs the components through a frame before a test strikes the box.
  bench.run.StepFrames(1);
  return made;
}

TEST(Breakable, StruckOnceItHidesScattersDropsItsLoadAndPlaysOneSound) {
  HazardBench bench;
  Breakable made = MakeBreakable(bench, false);
  LancerProbe lancer = bench.Lancer({4, 0, kZ}, false, /*solid=*/true);
  // The box's near face is at 5.5, 1.5 units from the lancer's centre. At 20 m/s the 0.3 s flight
  // could cover 6 units, so contact is certain to fall inside it.
  bench.Fly(lancer, {20, 0, 0});

  // Fatal on failure, because the checks below only mean something once the box has broken.
  ASSERT_TRUE(made.box->hasExploded);
  EXPECT_FALSE(made.box->mr->Enabled());
  EXPECT_FALSE(made.box->col->Enabled());
  EXPECT_TRUE(made.withBody->ActiveSelf());
  EXPECT_EQ(made.withBody->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(Body(*made.withBody).IsKinematic());
  EXPECT_GT(Body(*made.withBody).Velocity().x, 0.0f);  // pushed away from the box's centre
  // A piece without a body cannot be thrown, so it is left inactive rather than shown hanging in
  // the air.
  EXPECT_FALSE(made.withoutBody->ActiveSelf());
  EXPECT_EQ(made.crate->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(Body(*made.crate).IsKinematic());
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 1);

  // The box's collider is now off, so another flight would report no contact. Calling the handler
  // directly is what tests the box's own once-only guard.
  made.box->OnCollisionEnter(HitBy(lancer));
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 1);

  // Steps just past the pieces' lifetime. "Dust" goes too although it was never shown, while the
  // crate stays because it is a load and not one of `Childs`.
  bench.run.StepSeconds(5.1);
  EXPECT_EQ(bench.Count("Piece"), 0);
  EXPECT_EQ(bench.Count("Dust"), 0);
  EXPECT_EQ(bench.Count("Crate"), 1);
}

TEST(Breakable, TriggerBreaksOnlyForALaunchedLancerAndADecoyLeavesItArmed) {
  HazardBench bench;
  Breakable made = MakeBreakable(bench, true);
  // Each of these two lacks one condition: the first has a controller but is not launched, the
  // second is launched but has no controller. Both are left overlapping the box.
  LancerProbe resting = bench.Lancer({0, 0, kZ}, false);
  LancerProbe decoy = bench.Lancer({0, 3, kZ}, true, false, /*withController=*/false);
  bench.MoveTo(resting, {6, 0, kZ});
  bench.MoveTo(decoy, {6, 0.2f, kZ});
  EXPECT_FALSE(made.box->hasExploded);
  EXPECT_TRUE(made.box->mr->Enabled());

  // A valid lancer must still break the box after the two refused contacts, which shows that
  // neither of them used it up. The different heights keep the three lancers from sharing one
  // spot.
  LancerProbe flying = bench.Lancer({0, -3, kZ}, true);
  bench.MoveTo(flying, {6, -0.2f, kZ});
  EXPECT_TRUE(made.box->hasExploded);
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 1);
}

TEST(IceBlock, StrikeKillsTheFrozenLastEnemyAndShattersOnce) {
  HazardBench bench;
  Enemy& enemy = bench.AddEnemy("Frozen", 6);
  bench.StartLevel(1);
  // The block is built on the enemy's own `FrozenMesh`, so the enemy is frozen before the mesh is
  // fitted with a collider and struck.
  enemy.Freez();
  engine::GameObject& ice = *enemy.FrozenMesh;
  auto& block = ice.AddComponent<IceBreak>();
  ice.AddComponent<physics::BoxCollider>(glm::vec3(1.2f, 2.4f, 1.2f));
  block.FreezedEnemy = engine::Ref<Enemy>(enemy);
  block.Clip = bench.breakClip;
  engine::GameObject& shard = bench.Piece(ice, "Shard", {0.4f, 0, 0});
  block.Childs = {engine::Ref<engine::Transform>(shard.GetTransform())};
  bench.run.StepFrames(1);

  LancerProbe lancer = bench.Lancer({4, 1, kZ}, true, true);
  bench.Fly(lancer, {20, 0, 0});

  EXPECT_TRUE(block.hasExploded);
  EXPECT_TRUE(enemy.isDead);
  EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
  // The level was started with one enemy, so this single death takes the counter from 1 to 0 and
  // must report the last enemy exactly once.
  EXPECT_EQ(bench.Level().EnemyCounter, 0);
  EXPECT_EQ(bench.Feedback().CountOf("LastEnemyDead"), 1);
  EXPECT_FALSE(Body(shard).IsKinematic());
  // A repeated contact must neither replay the sound nor count the same death again, which would
  // push the counter to -1.
  block.OnCollisionEnter(HitBy(lancer));
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 1);
  EXPECT_EQ(bench.Level().EnemyCounter, 0);
}

TEST(BrokenLancer, ScattersOnItsFirstFrameAndIsGoneAfterTheDelay) {
  HazardBench bench;
  engine::GameObject& root = bench.World().CreateObject("BrokenLancer");
  auto& broken = root.AddComponent<LancerBreak>();
  engine::GameObject& tip = bench.Piece(root, "Tip", {0, 0, 1});
  broken.Childs = {engine::Ref<engine::Transform>(tip.GetTransform())};
  // Shortened to one second so that the 1.1 s step below is enough to see the part removed.
  broken.partDestroyDelay = 1;
  // No lancer is involved: stepping frames alone has to set the tip loose.
  bench.run.StepFrames(2);
  EXPECT_FALSE(Body(tip).IsKinematic());
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 0);
  bench.run.StepSeconds(1.1);
  EXPECT_EQ(bench.Count("Tip"), 0);
}

TEST(FanHazard, AnyLancerBreaksItOnceStoppingTheBladesAndDroppingTheLoad) {
  HazardBench bench;
  engine::GameObject& root = bench.World().CreateObject("Fan");
  root.GetTransform().SetPosition({6, 0, kZ});
  auto& fan = root.AddComponent<Fan>();
  // Two colliders with separate jobs: this trigger notices the lancer, and the smaller solid one
  // below is the one handed to `fan.col` and expected to be switched off.
  root.AddComponent<physics::BoxCollider>(glm::vec3(1), physics::ColliderDef{.isTrigger = true});
  auto& blocking = root.AddComponent<physics::BoxCollider>(glm::vec3(0.5f));
  auto& blades = root.AddComponent<render::MeshRenderer>();  // stands in for the blade rotation
  fan.rotation = engine::Ref<engine::Component>(blades);
  fan.col = engine::Ref<physics::Collider>(blocking);
  engine::GameObject& flow = bench.Piece(root, "Flow", {0, 1, 0}, true, false);
  fan.FanParticle = engine::Ref<engine::GameObject>(flow);
  engine::GameObject& blade = bench.Piece(root, "Blade", {0, 0.5f, 0}, true, false);
  // The blade starts with no body and a disabled collider, so the break has to supply the first
  // and enable the second.
  blade.AddComponent<physics::BoxCollider>(glm::vec3(0.2f)).SetEnabled(false);
  fan.Parts = {engine::Ref<engine::GameObject>(blade)};
  engine::GameObject& load = bench.Piece(root, "Load", {0, 2, 0});
  fan.haveDependentObject = true;
  fan.dependentObject = engine::Ref<engine::GameObject>(load);
  fan.Clip = bench.breakClip;
  bench.run.StepFrames(1);

  // Not launched on purpose: the breakable box ignores such a lancer, but the fan must break for
  // it.
  LancerProbe resting = bench.Lancer({0, 0, kZ}, false);
  bench.MoveTo(resting, {6, 0, kZ});

  EXPECT_TRUE(fan.hasExploded);
  EXPECT_FALSE(blades.Enabled());
  EXPECT_FALSE(blocking.Enabled());
  EXPECT_FALSE(flow.ActiveSelf());
  ASSERT_NE(blade.GetComponent<physics::RigidBody>(), nullptr);
  EXPECT_TRUE(blade.GetComponent<physics::Collider>()->Enabled());
  EXPECT_FALSE(Body(load).IsKinematic());
  EXPECT_LT(Body(load).Velocity().y, 0.0f);
  EXPECT_EQ(load.GetTransform().Parent(), &root.GetTransform());  // not asked to detach

  // Leaving and coming back produces a fresh trigger contact, which staying inside would not.
  bench.MoveTo(resting, {0, 0, kZ});
  bench.MoveTo(resting, {6, 0, kZ});
  EXPECT_EQ(bench.Feedback().Count("PlayBreakSound Break"), 1);
  // A second break would show up here as a second body on the same blade.
  EXPECT_EQ(blade.GetComponents<physics::RigidBody>().size(), 1u);
  // Longer than the 5.1 s after which the box's pieces are gone, so a blade that is still here was
  // not given that lifetime.
  bench.run.StepSeconds(6);
  EXPECT_EQ(bench.Count("Blade"), 1);  // fan pieces stay
}

// SetUp leaves an armed drum at x = 0 with its blast effect inactive. Tests then add enemies,
// start the level with a count and call Strike(), in that order, so that the counter is set before
// a kill lowers it.
class Drum : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& root = bench.World().CreateObject("Drum");
    root.GetTransform().SetPosition({0, 0, kZ});
    drum = &root.AddComponent<DrumBlast>();
    // A trigger centred 0.6 above the drum's origin, so a lancer arriving at y = 0.5 is well
    // inside it.
    root.AddComponent<physics::CapsuleCollider>(0.5f, 1.2f, 1, physics::ColliderDef{{0, 0.6f, 0}, true});
    drum->enemyLayer = physics::LayerMask::Of(bench.enemyLayer);
    blast = &bench.Piece(root, "Blast", {0, 0.5f, 0}, false, false);
    drum->blastParticles = engine::Ref<engine::GameObject>(*blast);
  }
  // Adds a new launched lancer on each call, starting 8 units to the left so that its arrival is a
  // new contact.
  void Strike() {
    LancerProbe lancer = bench.Lancer({-8, 0.5f, kZ}, true);
    bench.MoveTo(lancer, {0, 0.5f, kZ});
  }

  HazardBench bench;
  DrumBlast* drum = nullptr;
  engine::GameObject* blast = nullptr;
};

TEST_F(Drum, KillsEachEnemyInItsRadiusOnItsLayerOnce) {
  Enemy& near = bench.AddEnemy("Near", 2);
  Enemy& edge = bench.AddEnemy("Edge", 3.2f);  // its capsule reaches into the sphere
  Enemy& far = bench.AddEnemy("Far", 5);
  Enemy& other = bench.AddEnemy("OtherLayer", -2);
  // At distance 2 this enemy is as close as "Near", so only its layer can spare it.
  other.GetGameObject().SetLayer(physics::Layers::kDefault);
  // A second collider on the same enemy: found twice, dies once.
  near.hip->AddComponent<physics::SphereCollider>(0.3f);
  // Four enemies are counted and two lie in reach, which is why the counter must end at 2.
  bench.StartLevel(4);

  Strike();

  EXPECT_TRUE(drum->hasBlasted);
  EXPECT_TRUE(near.isDead);
  EXPECT_TRUE(edge.isDead);
  EXPECT_FALSE(far.isDead);
  EXPECT_FALSE(other.isDead);
  // Two and not three: "Near" is found through both of its colliders but may die and sound only
  // once.
  EXPECT_EQ(bench.Feedback().Count("PlayKillSound"), 2);
  EXPECT_EQ(bench.Level().EnemyCounter, 2);
  EXPECT_EQ(near.hip->Layer(), bench.lightLayer);
  EXPECT_FALSE(drum->GetGameObject().ActiveSelf());
  EXPECT_EQ(bench.Count("Drum"), 1);  // deactivated, not destroyed
  // The drum is inactive by now and gets no more contacts, so the repeat is called directly.
  drum->Blast();
  EXPECT_EQ(bench.Feedback().Count("PlayKillSound"), 2);
}

TEST_F(Drum, WithNoEnemyInReachItStillBlastsZoomsAndGoesOff) {
  Enemy& far = bench.AddEnemy("Far", 6);
  bench.StartLevel(1);
  Strike();
  EXPECT_FALSE(far.isDead);
  EXPECT_FALSE(drum->GetGameObject().ActiveSelf());
  EXPECT_TRUE(blast->ActiveSelf());
  // The effect must have left the drum, which is itself switched off by the same strike.
  EXPECT_EQ(blast->GetTransform().Parent(), nullptr);
  EXPECT_EQ(bench.Feedback().Count("SetCamZoomValue"), 1);
}

TEST_F(Drum, ReachingTheLastEnemyWinsTheLevel) {
  bench.AddEnemy("Last", 1.5f);
  bench.StartLevel(1);
  Strike();
  EXPECT_EQ(bench.Level().EnemyCounter, 0);
  EXPECT_EQ(bench.Feedback().CountOf("LastEnemyDead"), 1);
}

class Trunk : public ::testing::Test {
 protected:
  // Called by each test instead of from SetUp, because the tests differ on whether a renderer
  // exists. `trunk` and `extra` are null until it has run.
  void Build(bool withRenderer) {
    engine::GameObject& root = bench.World().CreateObject("Trunk");
    root.GetTransform().SetPosition({6, 0, kZ});
    // The renderer has to be in place before the frame stepped below: by the end of that frame the
    // trunk either holds its material or has logged that there is none.
    if (withRenderer) {
      root.AddComponent<render::MeshRenderer>(nullptr,
                                              render::Material::Create("Trunk", {0.5f, 0.3f, 0.1f, 1}));
    }
    root.AddComponent<physics::BoxCollider>(glm::vec3(1, 3, 1), physics::ColliderDef{.isTrigger = true});
    trunk = &root.AddComponent<TreeTrunk>();
    // The template adds nothing to its clone; the tests only count objects named
    // "TrunkBurst(Clone)".
    trunk->Particle = engine::Template{"TrunkBurst", [](engine::GameObject&) {}};
    extra = &bench.Piece(root, "Leaves", {0, 1, 0}, false, false);
    trunk->ExtraParticle = engine::Ref<engine::GameObject>(*extra);
    bench.run.StepFrames(1);
  }
  // `launched` and `onFire` are independent, so a burning lancer can be at rest and a launched one
  // cold. The fire object's active state and the controller's flag are set together, since the
  // trunk is expected to clear both.
  LancerProbe Burning(bool launched, bool onFire) {
    LancerProbe lancer = bench.Lancer({0, 0, kZ}, launched);
    engine::GameObject& fire = bench.Piece(*lancer.object, "Fire", {}, onFire, false);
    lancer.controller->FireParticle = engine::Ref<engine::GameObject>(fire);
    lancer.controller->isFireEffect = onFire;
    return lancer;
  }

  HazardBench bench;
  TreeTrunk* trunk = nullptr;
  engine::GameObject* extra = nullptr;
};

TEST_F(Trunk, PutsOutTheFireBurstsAndFadesOnce) {
  Build(true);
  LancerProbe lancer = Burning(true, true);
  bench.MoveTo(lancer, {6, 0, kZ});

  EXPECT_TRUE(trunk->hasExploded);
  EXPECT_FALSE(lancer.controller->isFireEffect);
  EXPECT_FALSE(lancer.controller->FireParticle->ActiveSelf());
  EXPECT_EQ(bench.Count("TrunkBurst(Clone)"), 1);
  EXPECT_TRUE(extra->ActiveSelf());
  EXPECT_EQ(extra->GetTransform().Parent(), nullptr);
  // The fade takes about a second: half a second in, alpha should be near 0.5, and the wide bounds
  // leave room for the time MoveTo has already used. A further 0.6 s passes the end, where alpha
  // must rest at exactly 0.
  bench.run.StepSeconds(0.5);
  const float halfway = trunk->mat->GetColor().a;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  bench.run.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(trunk->mat->GetColor().a, 0.0f);
  // The collider stays on, so the second pass below does reach the trunk and has to be refused by
  // the trunk itself.
  EXPECT_TRUE(trunk->GetComponent<physics::Collider>()->Enabled());

  // A second pass, now burning again, is ignored.
  lancer.controller->isFireEffect = true;
  bench.MoveTo(lancer, {0, 0, kZ});
  bench.MoveTo(lancer, {6, 0, kZ});
  // The flag was set again by hand, so an accepted second contact would have cleared it.
  EXPECT_TRUE(lancer.controller->isFireEffect);
  EXPECT_EQ(bench.Count("TrunkBurst(Clone)"), 1);
}

TEST_F(Trunk, ALancerWithoutFireStillSpendsItButARestingOneDoesNot) {
  Build(true);
  LancerProbe resting = Burning(false, true);
  bench.MoveTo(resting, {6, 0, kZ});
  EXPECT_FALSE(trunk->hasExploded);
  EXPECT_TRUE(resting.controller->isFireEffect);

  LancerProbe cold = Burning(true, false);
  // Half a unit higher than the resting lancer, which is still standing in the trunk.
  bench.MoveTo(cold, {6, 0.5f, kZ});
  EXPECT_TRUE(trunk->hasExploded);
  EXPECT_EQ(bench.Count("TrunkBurst(Clone)"), 1);
}

TEST_F(Trunk, APlayerTaggedObjectWithoutALancerLeavesItArmed) {
  Build(true);
  LancerProbe decoy = bench.Lancer({0, 0, kZ}, true, false, /*withController=*/false);
  bench.MoveTo(decoy, {6, 0, kZ});
  EXPECT_FALSE(trunk->hasExploded);
  EXPECT_EQ(bench.Count("TrunkBurst(Clone)"), 0);
  // Still the alpha given to the material in Build, so no fade has begun.
  EXPECT_FLOAT_EQ(trunk->mat->GetColor().a, 1.0f);
}

TEST_F(Trunk, WithoutARendererItLogsOnceAndSkipsTheFade) {
  Build(false);
  int errors = 0;
  // Each comparison adds 0 or 1, so `errors` is the number of matching entries and a repeated
  // message would fail the check.
  for (const log::Entry& entry : bench.run.Log().Entries())
    errors += entry.level == log::Level::kError && entry.message == "MeshRenderer not found on object!";
  EXPECT_EQ(errors, 1);
  LancerProbe lancer = Burning(true, true);
  bench.MoveTo(lancer, {6, 0, kZ});
  EXPECT_TRUE(trunk->hasExploded);
  EXPECT_FALSE(lancer.controller->isFireEffect);
  // The missing material must cost only the fade; the fire is still put out and the trunk still
  // spent.
  EXPECT_EQ(trunk->mat, nullptr);
}

TEST(Saw, CutsEveryEnemyItTouchesAndFliesUpOnceWhenStruck) {
  HazardBench bench;
  Enemy& first = bench.AddEnemy("First", 3);
  Enemy& second = bench.AddEnemy("Second", 9);
  // One more than the enemies present, so cutting both leaves the counter above zero and the level
  // is not won midway.
  bench.StartLevel(3);
  engine::GameObject& holder = bench.World().CreateObject("SawHolder");
  // Parented to a holder so that the detachment on being struck can be seen.
  engine::GameObject& sawObject = bench.World().CreateObject("Saw", &holder.GetTransform());
  sawObject.GetTransform().SetPosition({0, 1, kZ});
  auto& body = sawObject.AddComponent<physics::RigidBody>(
      physics::RigidBodyDef{.isKinematic = true, .useGravity = false});
  sawObject.AddComponent<physics::SphereCollider>(0.6f);
  // Reaches 0.1 beyond the solid sphere, so it overlaps a collider before the solid one touches
  // it.
  sawObject.AddComponent<physics::SphereCollider>(0.7f, physics::ColliderDef{.isTrigger = true});
  auto& spin = sawObject.AddComponent<anim::Animator>();
  auto& hum = sawObject.AddComponent<audio::AudioSource>();
  auto& saw = sawObject.AddComponent<TriggerByPlayer>();
  saw.isSaw = true;
  saw.enemyLayer = physics::LayerMask::Of(bench.enemyLayer);
  bench.run.StepFrames(1);

  // Before it is struck: moved through an enemy, it cuts.
  sawObject.GetTransform().SetPosition({3, 1, kZ});
  bench.run.StepFrames(3);
  EXPECT_TRUE(first.isDead);
  EXPECT_EQ(first.hip->Layer(), bench.lightLayer);
  // Back to the start, clear of both enemies and in the lancer's path.
  sawObject.GetTransform().SetPosition({0, 1, kZ});
  bench.run.StepFrames(2);

  LancerProbe lancer = bench.Lancer({-2, 1, kZ}, true, true);
  bench.Fly(lancer, {20, 0, 0}, 0.1);
  ASSERT_TRUE(saw.hasExploded);
  EXPECT_EQ(sawObject.GetTransform().Parent(), nullptr);
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_GT(body.Velocity().y, 0.0f);
  EXPECT_FALSE(hum.Enabled());
  // The sound stops at the strike, but the spin runs on for a while and must have ended within the
  // next second.
  EXPECT_TRUE(spin.Enabled());
  bench.run.StepSeconds(1);
  EXPECT_FALSE(spin.Enabled());

  // Still cutting after the strike; a second strike is ignored.
  body.SetKinematic(true);
  // With the body kinematic again the saw stays where it is put for these frames, instead of being
  // carried off by its launch.
  sawObject.GetTransform().SetPosition({9, 1, kZ});
  bench.run.StepFrames(3);
  EXPECT_TRUE(second.isDead);
  EXPECT_EQ(bench.Feedback().Count("PlayKillSound"), 2);
}

TEST(SawLaunch, AlwaysHasAnUpwardPart) {
  HazardBench bench;
  engine::GameObject& sawObject = bench.World().CreateObject("Saw");
  auto& body = sawObject.AddComponent<physics::RigidBody>(
      physics::RigidBodyDef{.isKinematic = true, .useGravity = false});
  auto& saw = sawObject.AddComponent<TriggerByPlayer>();
  saw.isSaw = true;
  bench.run.StepFrames(1);
  // Repeated because one good launch would not show that the upward part holds for every direction
  // the saw may take.
  for (int launch = 0; launch < 50; ++launch) {
    // Undoes the previous launch, so each round starts from a resting kinematic body.
    body.SetKinematic(true);
    body.SetVelocity({0, 0, 0});
    saw.SawDestruction();
    const glm::vec3 v = body.Velocity();
    // Compares the vertical share of the speed, so 0.3 / 1.3, about 0.23, demands a climb of at
    // least 13 degrees whatever the speed. A zero velocity gives NaN, which fails the comparison
    // too.
    EXPECT_GT(v.y / glm::length(v), 0.3f / 1.3f) << launch;
  }
}

TEST(Balloons, TheCarriedEnemysDeathLetsEveryBalloonFloatUp) {
  HazardBench bench;
  Enemy& enemy = bench.AddEnemy("Carried", 0, {.dependent = true});
  engine::GameObject& holder = bench.World().CreateObject("Balloons", &enemy.GetTransform());
  auto& balloons = holder.AddComponent<BalloonController>();
  for (int i = 0; i < 2; ++i) {
    // Placed at x offsets -0.5 and 0.5, one on each side of the enemy.
    engine::GameObject& balloon = bench.Piece(holder, "Balloon", {i - 0.5f, 3, 0});
    balloons.childRb.emplace_back(Body(balloon));
  }
  enemy._balloonController = engine::Ref<engine::Component>(balloons);
  bench.StartLevel(2);

  // The velocities are read straight after this call with no frame stepped, so gravity and drag
  // have not yet altered them.
  enemy.DeadEffect("Normal", false);
  for (const auto& balloon : balloons.childRb) {
    EXPECT_EQ(balloon->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(balloon->IsKinematic());
    EXPECT_NEAR(balloon->Velocity().y, 2.0f, 1e-3f);
    // Sideways drift may be up to 0.5 either way on each axis; the small margin only absorbs float
    // rounding.
    EXPECT_LE(std::abs(balloon->Velocity().x), 0.5f + 1e-4f);
    EXPECT_LE(std::abs(balloon->Velocity().z), 0.5f + 1e-4f);
  }
}

}  // namespace
}  // namespace lancer::level_objects
