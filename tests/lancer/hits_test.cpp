// Hits and kills: enemies of the game's enemy kind skewered in flight, the kill signs of a shot, the
// carried powers, the end of a level, the lancer's own death and the scared enemies on the aim.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/enemy_kind.h"
#include "content/hazard_kinds.h"
#include "content/level_library.h"
#include "content/levels/level_builder.h"
#include "content/structure_kinds.h"
#include "lancer_fixture.h"
#include "level_objects/attached_body.h"
#include "level_objects/enemy.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "support/game_events_journal.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace lancer::lancers::testing {
namespace {

using level_objects::Enemy;

// The lancer of LancerScene::Lancer() flies along y = 0; an enemy standing this far below is struck at
// the hips, one standing lower at the head.
constexpr float kBodyHeight = -1.2f;
constexpr float kHeadHeight = -2.2f;

struct Placed {
  float x;
  float y = kBodyHeight;
};

/// A level of real enemies made by the level builder, with a wall at x = 20 to land on, and a recording
/// stand-in for the scene's sounds and screens.
class HitScene {
 public:
  /// `extra` holds more level entries (each a JSON object, comma-led), `header` more top-level keys
  /// (comma-led).
  explicit HitScene(const std::vector<Placed>& enemies, const std::string& extra = {},
                    const std::string& header = {}) {
    engine::World& world = scene.run.World();
    scene.run.StepFrames(1);

    std::ostringstream level;
    level << R"({"EnemyCounter": )" << enemies.size() << header << R"(, "objects": [)"
          << R"({"kind": "wall", "id": "end", "x": 20.5, "y": 0, "size": [1, 30]})";
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      level << R"(, {"kind": "enemy", "id": "e)" << i << R"(", "x": )" << enemies[i].x << R"(, "y": )"
            << enemies[i].y << "}";
    }
    level << extra << "]}";
    std::ofstream(dir.Path() / "Level_0.json") << level.str();
    auto builder = std::make_shared<content::LevelBuilder>();
    auto assets = content::GameAssets::Create();
    content::RegisterStructureKinds(*builder, assets);
    content::RegisterEnemyKind(*builder);
    content::RegisterHazardKinds(*builder, assets);
    content::LevelLibrary library(dir.Path(), builder);
    auto root = library.Create(world, 0);
    EXPECT_TRUE(root.Ok());
    data = root.Value()->GetComponent<game_core::LevelData>();
    scene.game->CurrentLevelData = data;
    scene.run.StepFrames(2);  // the level collects its enemies
  }

  Enemy& At(std::size_t i) { return *data->enemies.at(i); }
  /// Copies of the template `name` that exist now.
  int Count(const std::string& name) {
    int count = 0;
    for (const engine::GameObject* object : scene.run.World().Objects()) {
      count += object->Name().starts_with(name);
    }
    return count;
  }
  engine::GameObject* Copy(const std::string& name) {
    for (engine::GameObject* object : scene.run.World().Objects()) {
      if (object->Name().starts_with(name)) return object;
    }
    return nullptr;
  }
  /// Aims along the lancer's free direction and launches, as a release would.
  void Shoot(PlayerArrowController& lancer) {
    lancer.launchDir = lancer.faceDetector->GetFreeDirection();
    lancer.UpdateAimPreview();
    ASSERT_TRUE(lancer.aimHit.collider);
    lancer.LaunchTo(lancer.aimHit.point);
  }

  ::lancer::testing::TempDir dir;
  LancerScene scene{0};
  ::lancer::testing::RecordingFeedback feedback{scene.run.World()};
  ::lancer::testing::GameEventsJournal& events =
      scene.run.World().CreateObject("GameEvents").AddComponent<::lancer::testing::GameEventsJournal>();
  game_core::LevelData* data = nullptr;
};

TEST(Hits, KillSignsOfAShotFollowItsKillCount) {
  struct Case {
    int kills, doubles, triples, masters;
  };
  for (const Case c :
       {Case{1, 0, 0, 0}, Case{2, 1, 0, 0}, Case{3, 1, 1, 0}, Case{4, 1, 1, 1}, Case{5, 1, 1, 2}}) {
    SCOPED_TRACE(c.kills);
    std::vector<Placed> enemies;
    for (int i = 0; i < c.kills; ++i) enemies.push_back({4.0f + 3.0f * static_cast<float>(i)});
    HitScene hit(enemies);
    PlayerArrowController& lancer = hit.scene.Lancer();
    hit.Shoot(lancer);
    hit.scene.run.StepSeconds(0.4);
    EXPECT_EQ(lancer.enemyCounterInOnShot, c.kills);
    EXPECT_EQ(hit.data->EnemyCounter, 0);
    EXPECT_EQ(hit.Count("HeadShotSign"), 0);
    EXPECT_EQ(hit.Count("DoubleKillSign"), c.doubles);
    EXPECT_EQ(hit.Count("TripleKillSign"), c.triples);
    EXPECT_EQ(hit.Count("MasterKillSign"), c.masters);
    const auto signs = hit.events.Of(game_core::GameEventKind::kKillSign);
    EXPECT_EQ(signs.size(), static_cast<std::size_t>(c.doubles + c.triples + c.masters));
    for (const game_core::GameEvent& sign : signs) {
      EXPECT_EQ(sign.subject.Get(), &lancer);
      EXPECT_NE(sign.sign, game_core::KillSign::HeadShotSign);
    }
    EXPECT_EQ(hit.events.Count(game_core::GameEventKind::kKill), c.kills);
    EXPECT_EQ(hit.events.Count(game_core::GameEventKind::kLevelWon), 1);
    if (c.kills == 2) {
      // Floating above and in front of the body part it names.
      const engine::GameObject* sign = hit.Copy("DoubleKillSign");
      ASSERT_NE(sign, nullptr);
      const glm::vec3 part = lancer.attachbody->GetTransform().Position();
      EXPECT_NEAR(sign->GetTransform().Position().y, part.y + 5, 1.0f);  // the body swings meanwhile
      EXPECT_NEAR(sign->GetTransform().Position().z, kPlaneZ - 5.5f, 0.05f);
    }
    hit.scene.run.StepSeconds(content::kKillSignSeconds);
    EXPECT_EQ(hit.Count("DoubleKillSign") + hit.Count("MasterKillSign"), 0) << "signs go";
  }
}

TEST(Hits, AHeadHitShowsTheHeadShotSign) {
  HitScene hit({Placed{6, -3}});
  hit.scene.Wall({6, -6.25f, kPlaneZ}, {20, 0.5f, 20});
  PlayerArrowController& lancer = hit.scene.Lancer({6, 8, kPlaneZ}, 180);  // falls onto the head
  hit.scene.run.StepFrames(1);
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  ASSERT_TRUE(hit.At(0).isDead);
  ASSERT_TRUE(lancer.nearest);
  EXPECT_TRUE(lancer.nearest->GetComponent<level_objects::AttachedBody>()->isHead);
  EXPECT_EQ(hit.Count("HeadShotSign"), 1);
  EXPECT_EQ(hit.Count("DoubleKillSign"), 0);
}

TEST(Hits, OnlyAShotSkewersAndNeverTheSameEnemyTwice) {
  HitScene hit({Placed{1.5f}, Placed{8}});
  PlayerArrowController& lancer = hit.scene.Lancer();  // resting across the first enemy
  hit.scene.run.StepSeconds(0.2);
  EXPECT_FALSE(hit.At(0).isDead) << "a resting lancer hurts nobody";

  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  ASSERT_EQ(lancer.enemyGet.size(), 1u);
  EXPECT_EQ(lancer.enemyGet[0].Get(), &hit.At(1));
  engine::GameObject& skewered = hit.At(1).GetGameObject();
  EXPECT_EQ(skewered.Tag(), "Untagged");
  EXPECT_EQ(skewered.Layer(), physics::Layers::kDefault);
  EXPECT_FALSE(skewered.GetComponent<physics::Collider>()->Enabled());
  EXPECT_FALSE(hit.At(0).isDead);

  // The same contact once more in a shot (as a second overlap of that collider would bring it).
  lancer.isLaunched = true;
  lancer.OnTriggerEnter(*skewered.GetComponent<physics::Collider>());
  EXPECT_EQ(lancer.enemyGet.size(), 1u);
  EXPECT_EQ(lancer.ConfiguredObj.size(), 1u);
  EXPECT_EQ(lancer.enemyCounterInOnShot, 1);
  EXPECT_EQ(hit.data->EnemyCounter, 1);
}

TEST(Hits, AnIceLockedLancerFliesThroughEnemiesWithoutKilling) {
  HitScene hit({Placed{6}});
  PlayerArrowController& lancer = hit.scene.Lancer();
  lancer.isIceLocked = true;
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  EXPECT_FALSE(hit.At(0).isDead);
  EXPECT_TRUE(lancer.enemyGet.empty());
  EXPECT_EQ(hit.At(0).GetGameObject().Tag(), "Enemy");
  EXPECT_EQ(hit.data->EnemyCounter, 1);
}

TEST(Hits, ASkeweredEnemyHangsFromTheStickPointAndComesAlong) {
  HitScene hit({Placed{8}, Placed{30}});  // a second enemy out of reach keeps the level going
  PlayerArrowController& lancer = hit.scene.Lancer();
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  Enemy& enemy = hit.At(0);
  ASSERT_TRUE(enemy.isDead);
  EXPECT_FALSE(enemy.animator->Enabled());
  // Stuck by its bottom face, the lancer carries the body on its up stick point.
  EXPECT_EQ(enemy.hitPos, 1);
  EXPECT_FLOAT_EQ(lancer.modelForwardOffset, -90);
  ASSERT_EQ(lancer.ConfiguredObj.size(), 1u);
  engine::Transform& joint = *lancer.ConfiguredObj[0];
  EXPECT_EQ(joint.Parent(), lancer.UpStickPoint.Get());
  auto* tie = joint.GetGameObject().GetComponent<physics::Joint>();
  ASSERT_NE(tie, nullptr);
  EXPECT_EQ(tie->Def().connectedBody.Get(), lancer.attachbody.Get());
  EXPECT_EQ(&lancer.attachbody->GetGameObject(), lancer.nearest.Get());

  // Carried the whole flight (the tie stretches under a body pulled along at flight speed), then held at
  // the stick point while the rest of the body swings under it.
  EXPECT_LT(glm::distance(lancer.attachbody->GetTransform().Position(), lancer.UpStickPoint->Position()),
            0.6f);
  hit.scene.run.StepSeconds(2);
  const glm::vec3 stick = lancer.UpStickPoint->Position();
  EXPECT_LT(glm::distance(lancer.attachbody->GetTransform().Position(), stick), 0.3f);
  const engine::Transform* foot = enemy.hip->GetTransform().Find("LeftLeg/LeftFoot");
  ASSERT_NE(foot, nullptr);
  float footY = 0;
  constexpr int kFrames = 180;
  for (int i = 0; i < kFrames; ++i) {
    hit.scene.run.StepFrames(1);
    footY += foot->Position().y / kFrames;
  }
  EXPECT_LT(footY, stick.y - 0.5f) << "the body hangs below the spear";
}

TEST(Hits, ACarriedPowerIsSpentOnTheFirstKill) {
  struct Case {
    const char* block;
    const char* firstDeath;
  };
  for (const Case c :
       {Case{"fire_block", "FireDeadParticle"}, Case{"electric_block", "ElectricDeadParticle"}}) {
    SCOPED_TRACE(c.block);
    HitScene hit({Placed{6}, Placed{12}}, std::string(R"(, {"kind": ")") + c.block + R"(", "x": 3, "y": 0})");
    PlayerArrowController& lancer = hit.scene.Lancer();
    const bool fire = std::string(c.block) == "fire_block";
    engine::GameObject& aura = *(fire ? lancer.FireParticle : lancer.ElectricParticle);
    hit.Shoot(lancer);
    hit.scene.run.StepSeconds(0.4);
    auto shown = [&](std::size_t i, const char* name) {
      const engine::Transform* particle = hit.At(i).GetTransform().Find(name);
      // Death particles are detached when they play; look them up in the world then.
      if (!particle) {
        for (engine::GameObject* object : hit.scene.run.World().Objects()) {
          if (object->Name() == name && object->ActiveSelf()) return true;
        }
        return false;
      }
      return particle->GetGameObject().ActiveSelf();
    };
    EXPECT_TRUE(shown(0, c.firstDeath));
    EXPECT_FALSE(lancer.isFireEffect);
    EXPECT_FALSE(lancer.isElectricEffect);
    EXPECT_FALSE(aura.ActiveSelf()) << "the aura goes with the power";
    EXPECT_TRUE(hit.At(1).isDead);
    if (fire) {
      EXPECT_TRUE(shown(1, "NormalDeadParticle")) << "the second kill is a plain one";
    }
  }
}

TEST(Hits, TheLastKillWinsTheLevelAndFreezesEveryLancer) {
  HitScene hit({Placed{6}});
  PlayerArrowController& lancer = hit.scene.Lancer();
  PlayerArrowController& other = hit.scene.Lancer({0, 10, kPlaneZ});
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  EXPECT_EQ(hit.data->EnemyCounter, 0);
  hit.scene.run.StepSeconds(0.7);
  EXPECT_EQ(hit.feedback.CountOf("LastEnemyDead"), 1);
  EXPECT_EQ(hit.feedback.CountOf("PlayerDead"), 0);

  hit.scene.game->OnFingerStatus = true;
  hit.scene.run.StepFrames(2);
  EXPECT_FALSE(lancer.isAiming);
  EXPECT_FALSE(other.isAiming);
  hit.data->EnemyCounter = 1;  // the same touch steers again in a level still being played
  hit.scene.run.StepFrames(2);
  EXPECT_TRUE(other.isAiming);
}

TEST(Hits, AimLockTurnsToTheFirstLiveEnemyAndTheLastKillEndsTheChain) {
  // The second enemy is off the first line; the lancer picks the lock up on its way to the first.
  HitScene hit({Placed{6}, Placed{14, 1}}, R"(, {"kind": "aimlock_block", "x": 3, "y": 0})");
  PlayerArrowController& lancer = hit.scene.Lancer();
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  ASSERT_TRUE(lancer.isAimLocked);
  ASSERT_TRUE(hit.At(0).isDead);
  EXPECT_EQ(lancer.nextTarget.Get(), &hit.At(1).GetTransform());
  hit.scene.run.StepSeconds(1.0);
  EXPECT_TRUE(hit.At(1).isDead) << "flown to the second enemy and skewered it";
  EXPECT_EQ(hit.data->EnemyCounter, 0);
  EXPECT_FALSE(lancer.HasAnyAliveEnemies());
}

TEST(Hits, ALancerKilledByAnOpponent) {
  struct Case {
    bool ai;
    int counterBefore;
    bool won, failed;
  };
  for (const Case c :
       {Case{true, 1, true, false}, Case{true, 2, false, false}, Case{false, 1, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "ai " << c.ai << " counter " << c.counterBefore);
    HitScene hit(std::vector<Placed>{});
    hit.data->EnemyCounter = c.counterBefore;
    PlayerArrowController& victim = hit.scene.Lancer({0, 5, kPlaneZ}, -90, {.isAIObj = c.ai});
    PlayerArrowController& killer = hit.scene.Lancer();
    int corpses = 0;
    victim.DeadLancerTemplate = {"DeadLancer", [&corpses](engine::GameObject&) { ++corpses; }};
    const glm::vec3 at = victim.GetTransform().Position();
    victim.DieByOpponent(&killer);
    victim.DieByOpponent(&killer);
    EXPECT_TRUE(victim.isDead);
    EXPECT_FALSE(victim.GetGameObject().ActiveSelf());
    EXPECT_FALSE(victim.GetComponent<physics::Collider>()->Enabled());
    EXPECT_EQ(corpses, 1);
    const engine::GameObject* corpse = hit.Copy("DeadLancer");
    ASSERT_NE(corpse, nullptr);
    EXPECT_LT(glm::distance(corpse->GetTransform().Position(), at), 1e-4f);
    EXPECT_EQ(hit.data->EnemyCounter, c.ai ? c.counterBefore - 1 : c.counterBefore);
    EXPECT_EQ(hit.feedback.CountOf("LastEnemyDead"), c.won ? 1 : 0);
    EXPECT_EQ(hit.feedback.CountOf("PlayerDead"), c.failed ? 1 : 0);
    if (c.won || c.failed) {
      EXPECT_EQ(hit.feedback.Focus(), &victim.GetTransform());
    }
    EXPECT_EQ(hit.feedback.Count(c.ai ? "PlayAIDeadSound" : "PlayPlayerDeadSound"), 1);
    EXPECT_EQ(hit.events.Count(game_core::GameEventKind::kLevelWon), c.won ? 1 : 0);
    EXPECT_EQ(hit.events.Count(game_core::GameEventKind::kLevelLost), c.failed ? 1 : 0);
  }
}

TEST(Hits, ADeadLancerLeavesAFallingSpearAndABurstAboveIt) {
  HitScene hit(std::vector<Placed>{});
  hit.data->EnemyCounter = 2;
  PlayerArrowController& victim = hit.scene.Lancer({0, 5, kPlaneZ}, -90, {.isAIObj = true});
  const glm::vec3 at = victim.GetTransform().Position();
  victim.DieByOpponent(nullptr);
  const engine::GameObject* spear = hit.Copy("DeadLancer(");
  const engine::GameObject* burst = hit.Copy("DeadLancerParticle");
  ASSERT_NE(spear, nullptr);
  ASSERT_NE(burst, nullptr);
  EXPECT_LT(glm::distance(burst->GetTransform().Position(), at + glm::vec3(0, 1.5f, 0)), 1e-4f);
  hit.scene.run.StepSeconds(0.5);
  EXPECT_LT(spear->GetTransform().Position().y, at.y - 0.5f);
  hit.scene.run.StepSeconds(content::kDeadLancerSeconds);
  EXPECT_EQ(hit.Count("DeadLancer"), 0);
}

TEST(Hits, EnemiesOnTheAimAreScaredOnceAndCalmedWhenItLeaves) {
  HitScene hit({Placed{6}, Placed{12}});
  PlayerArrowController& lancer = hit.scene.Lancer();
  const engine::Transform& eye = hit.At(0).LeftEye->GetTransform();
  const glm::vec3 rest = eye.LocalScale();
  lancer.launchDir = lancer.faceDetector->GetFreeDirection();
  lancer.UpdateAimPreview();
  EXPECT_EQ(hit.feedback.Count("PlayEnemyScareSound"), 2) << "each enemy on the aim, once";
  EXPECT_EQ(lancer.currentlyHitEnemies.size(), 2u);
  EXPECT_TRUE(hit.At(0).animator->GetBool("Shock"));
  EXPECT_TRUE(hit.At(1).animator->GetBool("Shock"));
  hit.scene.run.StepSeconds(0.15);
  const glm::vec3 popped = eye.LocalScale();
  ASSERT_GT(popped.x, rest.x * 1.05f);
  lancer.UpdateAimPreview();  // still on the aim: the pop goes on instead of starting over
  EXPECT_NEAR(eye.LocalScale().x, popped.x, 1e-5f);
  EXPECT_EQ(hit.feedback.Count("PlayEnemyScareSound"), 2);

  // Nothing hit at all: the scared stay scared.
  lancer.launchDir = {0, -1, 0};
  lancer.UpdateAimPreview();
  ASSERT_FALSE(lancer.aimHit.collider);
  EXPECT_EQ(lancer.currentlyHitEnemies.size(), 2u);

  // Onto a wall past no enemy: both are calmed.
  hit.scene.Wall({0, 6, kPlaneZ}, {20, 0.5f, 20});
  hit.scene.run.StepFrames(1);
  lancer.launchDir = {0, 1, 0};
  lancer.UpdateAimPreview();
  ASSERT_TRUE(lancer.aimHit.collider);
  EXPECT_TRUE(lancer.currentlyHitEnemies.empty());
  EXPECT_FALSE(hit.At(0).animator->GetBool("Shock"));
  EXPECT_FALSE(hit.At(1).animator->GetBool("Shock"));
}

TEST(Hits, AReflectedMetalRayScaresEnemiesBehindWallsButOnlyTheFirstLegColoursTheLine) {
  // +x into a mirror, up into metal, back along -x: the enemy sits behind a wall on the metal's ray.
  HitScene hit({Placed{-2, 5}});
  PlayerArrowController& lancer = hit.scene.Lancer();
  hit.scene.Mirror({5, 0, kPlaneZ}, {0.2f, 4, 20}, -45);
  hit.scene.Metal({5, 6, kPlaneZ}, {0.2f, 4, 20}, 45);
  hit.scene.Wall({2, 6, kPlaneZ}, {0.5f, 4, 20});
  hit.scene.run.StepFrames(1);
  lancer.launchDir = lancer.faceDetector->GetFreeDirection();
  lancer.UpdateAimPreview();
  ASSERT_EQ(Points(lancer.aimLine), 4);
  EXPECT_EQ(lancer.currentlyHitEnemies.size(), 1u);
  EXPECT_TRUE(hit.At(0).animator->GetBool("Shock"));
  EXPECT_EQ(Colour(lancer.aimLineForMetal), (render::Color{1, 0, 0, 1})) << "no enemy before the metal";
}

// ---- power blocks ----

struct PowerCase {
  const char* kind;
  const char* tag;
  engine::Ref<engine::GameObject> PlayerArrowController::*aura;
  bool PlayerArrowController::*flag;
  game_core::Power power;
};

class Powers : public ::testing::TestWithParam<PowerCase> {};

TEST_P(Powers, FlyingThroughABlockPicksItUpOnceAndShowsItsAura) {
  const PowerCase c = GetParam();
  // An enemy beyond the wall keeps the level going; the block lies on the flight line.
  HitScene hit({Placed{30}},
               std::string(R"(, {"kind": ")") + c.kind + R"(", "id": "block", "x": 5, "y": 0})");
  PlayerArrowController& lancer = hit.scene.Lancer();
  engine::GameObject* block = nullptr;
  for (engine::GameObject* object : hit.scene.run.World().Objects()) {
    if (object->Tag() == c.tag) block = object;
  }
  ASSERT_NE(block, nullptr);
  engine::GameObject& aura = *(lancer.*c.aura);
  // A touch outside a shot collects nothing.
  EXPECT_FALSE(aura.ActiveSelf());
  lancer.OnTriggerEnter(*block->GetComponent<physics::Collider>());
  EXPECT_TRUE(block->ActiveSelf());

  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.15);  // through the block, still flying
  EXPECT_FALSE(block->ActiveSelf()) << "the block is spent";
  EXPECT_TRUE(aura.ActiveSelf());
  EXPECT_EQ(hit.feedback.Count("PlayMultiPickSound"), 1);
  EXPECT_EQ(lancer.*c.flag, std::string(c.tag) != "IceLock") << "the ice lock waits 0.3 s";
  hit.scene.run.StepSeconds(0.4);
  EXPECT_FALSE(lancer.isTweening);
  EXPECT_TRUE(lancer.*c.flag);
  EXPECT_EQ(hit.feedback.Count("PlayMultiPickSound"), 1);
  const auto picked = hit.events.Of(game_core::GameEventKind::kPowerPicked);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].power, c.power);
  EXPECT_EQ(picked[0].subject.Get(), &lancer);
  EXPECT_TRUE(aura.ActiveSelf()) << "carried while resting";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Powers,
    ::testing::Values(PowerCase{"fire_block", "Fire", &PlayerArrowController::FireParticle,
                                &PlayerArrowController::isFireEffect, game_core::Power::kFire},
                      PowerCase{"electric_block", "Electric", &PlayerArrowController::ElectricParticle,
                                &PlayerArrowController::isElectricEffect, game_core::Power::kElectric},
                      PowerCase{"aimlock_block", "AimLock", &PlayerArrowController::AimLockParticle,
                                &PlayerArrowController::isAimLocked, game_core::Power::kAimLock},
                      PowerCase{"icelock_block", "IceLock", &PlayerArrowController::IceLockParticle,
                                &PlayerArrowController::isIceLocked, game_core::Power::kIceLock}),
    [](const auto& param) { return std::string(param.param.tag); });

TEST(Powers, TheIceLockTakesHoldInRealTimeAndThenNoContactKills) {
  HitScene hit({Placed{30}, Placed{-8}}, R"(, {"kind": "icelock_block", "x": 5, "y": 0}, )"
                                         R"({"kind": "wall", "x": -20.5, "y": 0, "size": [1, 30]})");
  PlayerArrowController& lancer = hit.scene.Lancer();
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.1);  // through the block
  ASSERT_FALSE(lancer.isIceLocked);
  // A slow motion does not hold the lock back: 0.3 s of real time are enough.
  hit.scene.run.World().GetTime().SetTimeScale(0.1f);
  hit.scene.run.StepSeconds(0.3);
  EXPECT_TRUE(lancer.isIceLocked);
  hit.scene.run.World().GetTime().SetTimeScale(1);
  hit.scene.run.StepSeconds(0.5);
  ASSERT_FALSE(lancer.isTweening);

  // Back across the level through the enemy at x = -8.
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.6);
  EXPECT_LT(lancer.GetTransform().Position().x, -8);
  EXPECT_TRUE(lancer.enemyGet.empty());
  EXPECT_EQ(hit.At(1).GetGameObject().Tag(), "Enemy");
}

TEST(Powers, TheAimLockMarksEveryLiveEnemy) {
  HitScene hit({Placed{30}, Placed{-8}}, R"(, {"kind": "aimlock_block", "x": 5, "y": 0})");
  PlayerArrowController& lancer = hit.scene.Lancer();
  hit.Shoot(lancer);
  hit.scene.run.StepSeconds(0.4);
  EXPECT_TRUE(hit.At(0).aimSprite);
  EXPECT_TRUE(hit.At(1).aimSprite);
}

// In a tree-trunk level the aim through a tied fire block hides the block's barrier, so the trace shows
// the way the lancer will have once the pick-up has removed it.
TEST(Powers, TheFirePreviewHidesTheBarrierOnlyInTreeTrunkLevelsWhileTheAimCrossesTheBlock) {
  for (const bool trunkLevel : {true, false}) {
    SCOPED_TRACE(trunkLevel);
    HitScene hit({Placed{30}},
                 R"(, {"kind": "fire_block", "x": 5, "y": 0, "haveDependentObject": true, )"
                 R"("dependentObject": "barrier"}, {"kind": "wall", "id": "barrier", "x": 8, "y": 0, )"
                 R"("size": [0.5, 3]}, {"kind": "wall", "x": 0, "y": 6, "size": [30, 0.5]})",
                 trunkLevel ? R"(, "isTreeTrunkLevel": true)" : "");
    PlayerArrowController& lancer = hit.scene.Lancer();
    engine::GameObject* barrier = nullptr;
    for (engine::GameObject* object : hit.scene.run.World().Objects()) {
      if (object->GetComponent<physics::Collider>() &&
          std::abs(object->GetTransform().Position().x - 8) < 1e-3f)
        barrier = object;
    }
    ASSERT_NE(barrier, nullptr);
    lancer.launchDir = {1, 0, 0};
    lancer.UpdateAimPreview();
    EXPECT_EQ(barrier->ActiveSelf(), !trunkLevel);
    lancer.UpdateAimPreview();  // now past the hidden barrier, still through the block
    EXPECT_EQ(barrier->ActiveSelf(), !trunkLevel);
    if (trunkLevel) {
      EXPECT_NEAR(lancer.aimHit.point.x, 20, 1e-3f);
    }

    lancer.launchDir = {0, 1, 0};  // off the block
    lancer.UpdateAimPreview();
    EXPECT_TRUE(barrier->ActiveSelf());
    EXPECT_FALSE(lancer.hasRayHitOnFireEffect);
  }
}

TEST(Powers, FlyingThroughAPreviewedFireBlockRemovesItsBarrier) {
  HitScene hit({Placed{30}},
               R"(, {"kind": "fire_block", "x": 5, "y": 0, "haveDependentObject": true, )"
               R"("dependentObject": "barrier"}, {"kind": "wall", "id": "barrier", "x": 8, "y": 0, )"
               R"("size": [0.5, 3]})",
               R"(, "isTreeTrunkLevel": true)");
  PlayerArrowController& lancer = hit.scene.Lancer();
  engine::Ref<engine::GameObject> barrier;
  for (engine::GameObject* object : hit.scene.run.World().Objects()) {
    if (object->GetComponent<physics::Collider>() &&
        std::abs(object->GetTransform().Position().x - 8) < 1e-3f)
      barrier = *object;
  }
  ASSERT_TRUE(barrier);
  lancer.launchDir = {1, 0, 0};
  lancer.UpdateAimPreview();  // hides the barrier
  hit.Shoot(lancer);          // the trace now reaches the far wall
  hit.scene.run.StepSeconds(0.4);
  EXPECT_TRUE(lancer.isFireEffect);
  EXPECT_NEAR(lancer.faceDetector->topFace->Position().x, 20 - 0.01f, 1e-2f);
  EXPECT_FALSE(barrier) << "the pick-up destroyed the barrier";
}

}  // namespace
}  // namespace lancer::lancers::testing
