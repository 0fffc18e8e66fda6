// Enemies: their deaths by kind, the counter and the end of the level, the chain reactions across a
// level, freezing, the scared reaction and the dead eyes.

#include <gtest/gtest.h>

#include "level_objects/enemy.h"
#include "level_objects/enemy_scene.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "level_objects/rotation_vibrate.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"

namespace lancer::level_objects {
namespace {

using testing::EnemyOptions;
using testing::EnemyScene;

// Reads the object's own flag, not its parents', so a part can count as active under an inactive
// root. The reference must be set, as it is dereferenced unchecked.
bool Active(const engine::Ref<engine::GameObject>& object) {
  return object->ActiveSelf();
}
// True only for an object with no parent at all; one moved under another parent would still count
// as attached.
bool Detached(const engine::Ref<engine::GameObject>& object) {
  return object->GetTransform().Parent() == nullptr;
}
// The name tells the shared asset from an enemy's own copy, which carries the suffix "
// (Instance)".
const std::string& Worn(const Enemy& enemy) {
  return enemy._MaterialBlender->skinnedRenderer->SharedMaterial()->Name();
}
// Reads the blended material rather than the one being worn, so it also gives a value for a burnt
// victim, whose renderer has switched to another material.
float Blend(const Enemy& enemy) {
  return enemy._MaterialBlender->BlendedMaterial()->GetFloat("_Blend");
}

// One kind of death with everything it is expected to show. `kind` and `external` are the
// arguments of DeadEffect; the other fields are results.
struct DeathCase {
  const char* kind;
  bool external;
  const char* particle;  // the one shown, nullptr for none
  bool particleDetached;
  bool brain;
  bool burnt;
  const char* sound;  // the operation asked of the sounds, nullptr for none
  int fireballs;
  game_core::Death death;
};

class DeathByKind : public ::testing::TestWithParam<DeathCase> {};

// The survivor and a counter of 2 keep the level from ending, so the feedback journal can be
// compared whole: one sound or nothing, with no level end mixed in.
TEST_P(DeathByKind, ShowsItsEffectsPlaysItsSoundAndCountsOnce) {
  const DeathCase& c = GetParam();
  EnemyScene scene;
  Enemy& victim = scene.AddEnemy("Victim", 0);
  scene.AddEnemy("Survivor", 20);
  scene.StartLevel(2);
  EnemyScene::Skewer(victim);

  victim.DeadEffect(c.kind, c.external);

  EXPECT_TRUE(victim.isDead);
  EXPECT_EQ(scene.Level().EnemyCounter, 1);
  const std::pair<const char*, engine::Ref<engine::GameObject>> particles[] = {
      {"NormalDeadParticle", victim.NormalDeadParticle},
      {"FireDeadParticle", victim.FireDeadParticle},
      {"ElectricDeadParticle", victim.ElectricDeadParticle}};
  // Goes through all three particles, not just the expected one, so a death that showed a second
  // effect would fail as well.
  for (const auto& [name, particle] : particles) {
    const bool shown = c.particle && std::string(c.particle) == name;
    EXPECT_EQ(Active(particle), shown) << name;
    if (shown) {
      EXPECT_EQ(Detached(particle), c.particleDetached) << name;
    }
  }
  EXPECT_EQ(Active(victim.BrainMesh), c.brain);
  EXPECT_EQ(Worn(victim), c.burnt ? "Character_Burnt" : "Character_Base (Instance)");
  EXPECT_EQ(scene.Feedback().Calls(),
            c.sound ? lancer::testing::Journal{c.sound} : lancer::testing::Journal{});
  const auto kills = scene.Events().Of(game_core::GameEventKind::kKill);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].subject.Get(), &victim);
  EXPECT_EQ(kills[0].death, c.death);
  // A fireball is expected for each other live enemy, here just the survivor, and only when the
  // fire death was not caused by another.
  EXPECT_EQ(scene.Count("FireBall(Clone)"), c.fireballs);

  // The normal death blends the worn instance to the dead look over 1.5 s.
  scene.run.StepSeconds(0.75);
  // 0.75 s is half of the 1.5 s blend, hence 0.5 with some tolerance for frame steps. The next
  // second passes the end, where the value must rest at exactly 1.
  EXPECT_NEAR(Blend(victim), std::string(c.kind) == "Normal" ? 0.5f : 0.0f, 0.03f);
  scene.run.StepSeconds(1);
  EXPECT_FLOAT_EQ(Blend(victim), std::string(c.kind) == "Normal" ? 1.0f : 0.0f);
}

// "Electric" appears only as a death by another, because one of the victim's own would spread to
// the survivor and bring the counter to 0; the chain test covers that. "Drowned" is a kind without
// effects: it shows and plays nothing, yet is counted and reported as a Normal death.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeathByKind,
    ::testing::Values(
        DeathCase{"Normal", false, "NormalDeadParticle", true, false, false, "PlayKillSound", 0, game_core::Death::Normal},
        DeathCase{"Fire", false, "FireDeadParticle", false, true, true, "PlayKillFireSound", 1, game_core::Death::Fire},
        DeathCase{"Fire", true, "FireDeadParticle", false, true, true, "PlayKillByFireSound", 0, game_core::Death::Fire},
        DeathCase{"Electric", true, "ElectricDeadParticle", false, true, true, "PlayKillByLightiningSound",
                  0, game_core::Death::Electric},
        DeathCase{"Drowned", false, nullptr, false, false, false, nullptr, 0, game_core::Death::Normal}),
    [](const ::testing::TestParamInfo<DeathCase>& test) {
      // The suffix keeps the two fire cases apart, since gtest requires unique names within a
      // suite: "Fire" and "FireByOther".
      return std::string(test.param.kind) + (test.param.external ? "ByOther" : "");
    });

TEST(EnemyDeath, ReleasesShieldHatDependentObjectAndBalloonsAndDropsItsOwnBody) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0,
                                EnemyOptions{.shield = true,
                                             .ownRigidBody = true,
                                             .dependent = true,
                                             .balloons = true,
                                             .doParentNull = true,
                                             .bigParticle = true});
  scene.AddEnemy("Survivor", 20);
  scene.StartLevel(2);
  // Taken after the level has started and before the death, because the checks below follow this
  // same hat once it has left the head, and compare its size with the one it had while worn.
  physics::RigidBody* hat = enemy._MaterialBlender->CurrentOutFit();
  ASSERT_NE(hat, nullptr) << "the neutral look wears the plain hat";
  const glm::vec3 hatScale = hat->GetTransform().LocalScale();

  enemy.DeadEffect("Normal", false);

  physics::RigidBody& shield = *enemy.Sheild;
  EXPECT_EQ(shield.GetTransform().Parent(), nullptr);
  EXPECT_FALSE(shield.IsKinematic());
  EXPECT_TRUE(shield.GetComponent<physics::BoxCollider>()->Enabled());
  EXPECT_FALSE(Active(enemy.SheildCollider));
  // The flag drops at once, but the body component is checked only after time has passed, further
  // down.
  EXPECT_FALSE(enemy.haveRigibody);
  EXPECT_FALSE(Active(enemy.aimSprite));
  physics::RigidBody& crate = *enemy.dependentObject;
  EXPECT_EQ(crate.GetTransform().Parent(), nullptr);
  EXPECT_FALSE(crate.IsKinematic());
  EXPECT_TRUE(crate.GetComponent<physics::Collider>()->Enabled());
  // The enemy holds its balloons as a plain component; casting to a reference throws on a wrong
  // type instead of giving null.
  EXPECT_EQ(dynamic_cast<testing::CountingBalloons&>(*enemy._balloonController).releases, 1);
  EXPECT_EQ(enemy.GetTransform().Parent(), nullptr);
  EXPECT_EQ(scene.Count("BigDeadParticle(Clone)"), 1);
  EXPECT_EQ(hat->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(hat->IsKinematic());
  EXPECT_TRUE(hat->GetComponent<physics::Collider>()->Enabled());

  // The hat shrinks on real time, so the slow motion that follows a kill does not hold it back.
  scene.World().GetTime().SetTimeScale(0.2f);
  // At a scale of 0.2 these 0.35 s are only 0.07 s of game time, too little for a shrink on scaled
  // time to come down to three quarters.
  scene.run.StepSeconds(0.35);
  EXPECT_EQ(enemy.GetComponent<physics::RigidBody>(), nullptr);
  EXPECT_NEAR(hat->GetTransform().LocalScale().x, hatScale.x * 0.75f, 1e-4f);
}

TEST(EnemyDeath, EyesPlayTheirAnimationThenTurnToCrossesAfterAFifthOfASecond) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.AddEnemy("Survivor", 20);
  scene.StartLevel(2);
  // Starts an eye pop first, so that the death has a running tween to kill and a changed scale to
  // restore.
  enemy.StartElectricShock();
  scene.run.StepFrames(3);
  ASSERT_TRUE(tween::IsActive(enemy.LeftEye->Pop()));

  enemy.DeadEffect("Normal", false);

  EXPECT_FALSE(tween::IsActive(enemy.LeftEye->Pop())) << "the pop is killed";
  EXPECT_EQ(enemy.LeftEye->GetTransform().LocalScale(), enemy.LeftEye->originalScale);
  EXPECT_TRUE(enemy.EyeParent->GetComponent<tween::TweenAnimation>()->IsPlaying());
  // The two steps fall on either side of the 0.2 s delay: at 0.15 s the dots are still shown, at
  // 0.25 s the crosses have replaced them.
  scene.run.StepSeconds(0.15);
  EXPECT_TRUE(Active(enemy.LeftEyeDot));
  EXPECT_FALSE(Active(enemy.RightEyeCross));
  scene.run.StepSeconds(0.1);
  EXPECT_FALSE(Active(enemy.LeftEyeDot));
  EXPECT_FALSE(Active(enemy.RightEyeDot));
  EXPECT_TRUE(Active(enemy.LeftEyeCross));
  EXPECT_TRUE(Active(enemy.RightEyeCross));
}

// The second kill comes 1.5 s after the first, inside the 2 s window, so its own window runs to
// 3.5 s on the test's clock.
TEST(EnemyDeath, SurvivorsTurnTheirHeadsToTheBodyAndEachKillRestartsTheWindow) {
  EnemyScene scene;
  Enemy& first = scene.AddEnemy("First", 0);
  Enemy& second = scene.AddEnemy("Second", 3);
  Enemy& survivor = scene.AddEnemy("Survivor", 6);
  scene.StartLevel(3);
  HeadLookController& look = *survivor._HeadLookController;

  first.DeadEffect("Normal", false);
  EXPECT_TRUE(look.ikActive);
  EXPECT_EQ(look.lookObj.Get(), &first.hip->GetTransform());
  // The double negative holds exactly when ikActive is true: the second enemy, still alive here,
  // looks as well.
  EXPECT_FALSE(second._HeadLookController->ikActive == false) << "every survivor looks";
  EXPECT_FALSE(first._HeadLookController->ikActive) << "the dead ignore it";

  scene.run.StepSeconds(1.5);
  second.DeadEffect("Normal", false);
  EXPECT_EQ(look.lookObj.Get(), &second.hip->GetTransform());
  // This is 3.4 s after the first kill, well past a window that had not restarted, and just short
  // of the 3.5 s end. The next step reaches 3.6 s.
  scene.run.StepSeconds(1.9);
  EXPECT_TRUE(look.ikActive) << "2 s from the second kill, not the first";
  scene.run.StepSeconds(0.2);
  EXPECT_FALSE(look.ikActive);
}

TEST(EnemyDeath, TheDeathThatEndsTheLevelFocusesOnTheBrainBeforeTheEyesAndTurnsNoHead) {
  EnemyScene scene;
  Enemy& last = scene.AddEnemy("Last", 0);
  Enemy& bystander = scene.AddEnemy("Bystander", 5);  // the counter says one kill wins
  scene.StartLevel(1);
  // The eye animation is rebuilt when played; its recipe notes whether the level end came first.
  bool focusedFirst = false;
  // The scene's own eye animation is killed so that its tween does not run beside the one added
  // below.
  auto& eyes = *last.EyeParent;
  eyes.GetComponent<tween::TweenAnimation>()->Kill();
  lancer::testing::RecordingFeedback* feedback = &scene.Feedback();
  auto& noting = eyes.AddComponent<tween::TweenAnimation>(
      tween::TweenAnimationDef{"1", false},
      [feedback, &focusedFirst, &last](tween::TweenAnimation& a) -> tween::Tween& {
        // Overwritten at each run of the recipe, so the value checked later comes from the last
        // run, the one the death starts.
        focusedFirst = feedback->Focus() == &last.BrainMesh->GetTransform();
        return tween::Scale(a.GetTransform(), glm::vec3(1), 0.1f);
      });
  noting.Kill();

  last.DeadEffect("Normal", false);

  EXPECT_TRUE(focusedFirst);
  EXPECT_EQ(scene.Level().EnemyCounter, 0);
  EXPECT_EQ(scene.Feedback().CountOf("LastEnemyDead"), 1);
  // The bystander is alive and would turn to the body after an ordinary kill, so its still head
  // shows that the level end suppresses the look.
  EXPECT_FALSE(bystander._HeadLookController->ikActive);
}

// The first death is real and its sound is cleared from the journal; each later call must then
// leave no trace in counter, effects, pose or feedback.
TEST(EnemyDeath, ADeadEnemyIgnoresEveryEventAndIsCountedOnce) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.AddEnemy("Other", 20);
  scene.StartLevel(2);
  enemy.DeadEffect("Normal", false);
  scene.run.StepFrames(2);
  scene.Feedback().Clear();

  enemy.DeadEffect("Fire", false);
  enemy.DeadEffect("Electric", false);
  enemy.FreezDead();
  enemy.StartElectricShock();
  enemy.LookAt(&scene.Level().GetTransform());

  EXPECT_EQ(scene.Level().EnemyCounter, 1);
  EXPECT_FALSE(Active(enemy.FireDeadParticle));
  EXPECT_EQ(scene.Count("FireBall(Clone)"), 0);
  EXPECT_FALSE(enemy._HeadLookController->ikActive);
  EXPECT_FALSE(tween::IsActive(enemy.LeftEye->Pop()));
  // FreezDead deactivates the root of an enemy it kills, so an active root shows that the call was
  // ignored.
  EXPECT_TRUE(enemy.GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.Feedback().Calls(), lancer::testing::Journal{}) << "no sound, no second level end";
}

// No frame is stepped between the death and the checks, so the whole chain has to finish inside
// that one call. Starting from the third enemy shows that the spread does not depend on beginning
// with the first one added.
TEST(EnemyChain, AnElectricDeathKillsTheWholeLevelInOneCallAndTheFirstVictimEndsIt) {
  EnemyScene scene;
  std::vector<Enemy*> enemies;
  for (int i = 0; i < 4; ++i) enemies.push_back(&scene.AddEnemy("Enemy" + std::to_string(i), 3.0f * i));
  scene.StartLevel(4);
  Enemy& first = *enemies[2];
  EnemyScene::Skewer(first);

  first.DeadEffect("Electric", false);

  EXPECT_EQ(scene.Level().EnemyCounter, 0);
  for (Enemy* enemy : enemies) {
    EXPECT_TRUE(enemy->isDead);
    EXPECT_TRUE(Active(enemy->ElectricDeadParticle));
    EXPECT_FALSE(enemy->animator->Enabled());
    // The one that started the chain is moved by its own killer, not by the chain.
    EXPECT_EQ(enemy->hip->Layer(), enemy == &first ? physics::Layers::kDefault : scene.lightLayer);
  }
  // The counter reaches 0 through four deaths, but the end is reported once, and the focus is the
  // brain of the enemy that began the chain, not that of the last to be reached.
  EXPECT_EQ(scene.Feedback().CountOf("LastEnemyDead"), 1);
  EXPECT_EQ(scene.Feedback().Focus(), &first.BrainMesh->GetTransform());
  // Each victim dies of a plain electric death of its own, not of another's.
  EXPECT_EQ(scene.Feedback().Count("PlayKillLightiningSound"), 4);
  EXPECT_EQ(scene.Feedback().Count("PlayKillByLightiningSound"), 0);
}

TEST(EnemyChain, FireSpreadsOneStepToEveryOtherLiveEnemy) {
  EnemyScene scene;
  Enemy& source = scene.AddEnemy("Source", 0);
  Enemy& left = scene.AddEnemy("Left", -4);
  Enemy& right = scene.AddEnemy("Right", 4);
  Enemy& dead = scene.AddEnemy("AlreadyDead", 8);
  // The counter is one more than the enemies present, so the level does not end: 5, less the
  // drowned one, the source and its two victims, leaves 1.
  scene.StartLevel(5);
  dead.DeadEffect("Drowned", false);
  EnemyScene::Skewer(source);

  source.DeadEffect("Fire", false);
  // Checked before any time passes, when the fireballs have only been thrown; the second that
  // follows lets them reach the enemies 4 units away on either side.
  ASSERT_EQ(scene.Count("FireBall(Clone)"), 2) << "none for the source itself or the dead";
  scene.run.StepSeconds(1);

  for (Enemy* victim : {&left, &right}) {
    EXPECT_TRUE(victim->isDead) << victim->GetGameObject().Name();
    EXPECT_TRUE(Active(victim->FireDeadParticle));
    EXPECT_EQ(victim->hip->Layer(), scene.lightLayer);
  }
  EXPECT_EQ(scene.Count("FireBall(Clone)"), 2) << "a death by another's fireball throws none";
  EXPECT_EQ(scene.Feedback().Count("PlayKillFireSound"), 1);
  EXPECT_EQ(scene.Feedback().Count("PlayKillByFireSound"), 2);
  EXPECT_EQ(scene.Level().EnemyCounter, 1);
  // Spent fireballs are switched off but stay in the world, which is why the count above still
  // finds both.
  for (const engine::GameObject* object : scene.World().Objects()) {
    if (object->Name() == "FireBall(Clone)") {
      EXPECT_FALSE(object->ActiveSelf());
    }
  }
}

TEST(EnemyFreeze, AFrozenEnemyIgnoresTheAimAndDiesSilentlyByTheIceBreak) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0, EnemyOptions{.dependent = true, .doParentNull = true});
  scene.AddEnemy("Other", 20);
  scene.StartLevel(2);

  enemy.Freez();
  EXPECT_TRUE(enemy.haveFreezed);
  EXPECT_TRUE(Active(enemy.FrozenMesh));
  EXPECT_TRUE(Detached(enemy.FrozenMesh));
  EXPECT_EQ(enemy.GetTransform().Parent(), nullptr);
  EXPECT_EQ(enemy.dependentObject->GetTransform().Parent(), nullptr);
  // Freezing is not yet a kill; the counter drops only with FreezDead.
  EXPECT_EQ(scene.Level().EnemyCounter, 2);
  scene.run.StepFrames(2);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Freez");

  enemy.StartElectricShock();
  EXPECT_FALSE(enemy.animator->GetBool("Shock"));
  EXPECT_FALSE(tween::IsActive(enemy.LeftEye->Pop()));

  enemy.FreezDead();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
  // Looks at the whole hierarchy on purpose: the enemy's root is now inactive, so the block is
  // visible only because freezing detached it.
  EXPECT_TRUE(enemy.FrozenMesh->ActiveInHierarchy()) << "the ice block stays";
  EXPECT_EQ(scene.Level().EnemyCounter, 1);
  EXPECT_EQ(audio::AudioSystem::Of(scene.World()).Started().size(), 0u);
  // Neither a second ice break nor another kind of death may count the same enemy again.
  enemy.FreezDead();
  enemy.DeadEffect("Normal", false);
  EXPECT_EQ(scene.Level().EnemyCounter, 1);
}

// The ice break goes through FreezDead instead of DeadEffect, so this checks that it also reports
// its kill, with the Frozen kind, and ends the level with the same focus.
TEST(EnemyFreeze, TheLastFrozenEnemyEndsTheLevelOnItsBrain) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  enemy.Freez();
  enemy.FreezDead();
  const auto kills = scene.Events().Of(game_core::GameEventKind::kKill);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].death, game_core::Death::Frozen);
  EXPECT_EQ(scene.Events().Count(game_core::GameEventKind::kLevelWon), 1);
  EXPECT_EQ(scene.Feedback().CountOf("LastEnemyDead"), 1);
  EXPECT_EQ(scene.Feedback().Focus(), &enemy.BrainMesh->GetTransform());
}

TEST(EnemyScare, TheAimLineShocksTremblesAndPopsTheEyesUntilItLeaves) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  RotationVibrate& vibrator = *enemy.enemyVibrator;
  const glm::quat rest = vibrator.GetTransform().LocalRotation();

  enemy.StartElectricShock();
  enemy.StartElectricShock();  // the next frame of the same aim
  scene.run.StepFrames(2);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Shock");
  EXPECT_TRUE(tween::IsActive(vibrator.Trembling()));
  EXPECT_TRUE(tween::IsActive(enemy.LeftEye->Pop()));
  EXPECT_TRUE(tween::IsActive(enemy.RightEye->Pop()));
  // Asked at every frame of the aim; the sound manager keeps it to one per half second.
  EXPECT_EQ(scene.Feedback().Count("PlayEnemyScareSound"), 2);
  // One second outlasts the eye pop, which is over within about half a second, so the trembling
  // must be an endless tween that only EndElectricShock stops.
  scene.run.StepSeconds(1);
  EXPECT_TRUE(tween::IsActive(vibrator.Trembling())) << "the trembling never ends by itself";

  enemy.EndElectricShock();
  scene.run.StepFrames(2);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Normal");
  EXPECT_FALSE(tween::IsActive(vibrator.Trembling()));
  // Compared exactly: stopping has to put the stored rotation back, not leave the torso wherever
  // the tremble was.
  EXPECT_EQ(vibrator.GetTransform().LocalRotation(), rest);
}

// The option blocks the animator state and the trembling only; the eyes and the sound do not
// depend on it.
TEST(EnemyScare, DontShockKeepsThePoseButStillPopsTheEyesAndPlaysTheSound) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0, EnemyOptions{.dontShock = true});
  scene.StartLevel(1);
  enemy.StartElectricShock();
  scene.run.StepFrames(2);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Normal");
  EXPECT_FALSE(tween::IsActive(enemy.enemyVibrator->Trembling()));
  EXPECT_TRUE(tween::IsActive(enemy.LeftEye->Pop()));
  EXPECT_EQ(scene.Feedback().Count("PlayEnemyScareSound"), 1);
}

TEST(EnemyScare, EyePopSwellsAndReturnsAndARepeatRestartsFromRest) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  ScaredEyeEffect& eye = *enemy.LeftEye;
  const glm::vec3 rest = eye.originalScale;

  eye.TriggerScaredEffect();
  // About the peak of the pop, where the scale is 1.3 times the rest value.
  scene.run.StepSeconds(0.3);
  EXPECT_NEAR(eye.GetTransform().LocalScale().x, rest.x * 1.3f, 0.02f);
  eye.TriggerScaredEffect();
  // No frame passes after the second trigger, so the reset must happen inside the call. Without it
  // the new pop would start from the swollen 1.3 and its end would drift from the rest size.
  EXPECT_EQ(eye.GetTransform().LocalScale(), rest) << "a new pop starts from the rest pose";
  scene.run.StepSeconds(0.55);
  EXPECT_FALSE(tween::IsActive(eye.Pop()));
  EXPECT_NEAR(eye.GetTransform().LocalScale().x, rest.x, 1e-4f);
  // For unit quaternions a dot product of 1 means the same rotation, which tolerates small
  // rounding where comparing each part would be stricter.
  EXPECT_NEAR(glm::dot(eye.GetTransform().LocalRotation(), eye.originalRotation), 1, 1e-4f);
}

TEST(EnemyLayers, SetLayerAfterDeadReachesEveryObjectBelowTheHipInactiveOnesIncluded) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  // Called without a death, so only the layer change is under test.
  enemy.SetLayerAfterDead(scene.lightLayer);
  engine::Transform& hip = enemy.hip->GetTransform();
  // The empty path stands for the hip itself. "Cross" is inactive, while "Knife" is active under
  // an inactive parent, so a walk that skipped either sort would fail.
  for (const char* path : {"", "Torso", "Torso/Head/Eyes/LeftEye/Cross", "Holster", "Holster/Knife"}) {
    engine::Transform* part = *path ? hip.Find(path) : &hip;
    ASSERT_NE(part, nullptr) << path;
    EXPECT_EQ(part->GetGameObject().Layer(), scene.lightLayer) << path;
  }
  EXPECT_EQ(enemy.GetGameObject().Layer(), scene.enemyLayer) << "the root is not below the hip";

  // Clears only the enemy's reference; the hip object lives on, and the local taken earlier still
  // reaches it. Its layer staying at Light shows that the second call changed nothing.
  enemy.hip.Reset();
  enemy.SetLayerAfterDead(physics::Layers::kDefault);  // no hip: nothing
  EXPECT_EQ(hip.GetGameObject().Layer(), scene.lightLayer);
}

}  // namespace
}  // namespace lancer::level_objects
