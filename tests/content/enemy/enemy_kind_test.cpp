// The enemy kind as a level builds it: every part its deaths reach, the authored values, the animator's
// poses, and the body going loose when the animator lets go – slumping, or hanging from a stick point.

#include <fstream>

#include <gtest/gtest.h>

#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/level_library.h"
#include "content/structure_kinds.h"
#include "game_core/level_data.h"
#include "level_objects/attached_body.h"
#include "level_objects/enemy.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "level_objects/rotation_vibrate.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

using level_objects::Enemy;

// The tests address enemies by their order here: 0 is plain, 1 has the shield and its own rigid
// body, 2 carries the crate. EnemyCounter matches the three enemies, so one death must leave 2.
constexpr const char* kLevel = R"({
  "EnemyCounter": 3,
  "objects": [
    {"kind": "wall", "id": "floor", "x": 0, "y": -0.5, "size": [30, 1]},
    {"kind": "enemy", "id": "plain", "x": -4, "y": 0, "FireBallSpeed": 12, "dontShock": true},
    {"kind": "enemy", "id": "shielded", "x": 0, "y": 0, "HaveSheild": true, "haveRigibody": true},
    {"kind": "enemy", "id": "carrier", "x": 4, "y": 0, "isDependentObject": true, "dependentObject": "crate"},
    {"kind": "prop", "id": "crate", "x": 4, "y": 3.2}
  ]
})";

// Writes the level to a real file and builds it through LevelLibrary, so the tests cover the path
// from JSON text to live components. The world in run_ owns the level; level_ only points into it
// and is valid as long as run_ is.
class EnemyLevel : public ::testing::Test {
 protected:
  EnemyLevel() {
    // The unnamed stream is flushed and closed here, before the library reads the folder.
    std::ofstream(dir_.Path() / "Level_0.json") << kLevel;
    auto builder = std::make_shared<LevelBuilder>();
    RegisterStructureKinds(*builder, GameAssets::Create());
    RegisterEnemyKind(*builder);
    // A kind of the test's own, with just the collider and rigid body that the carrier's
    // dependentObject is checked for.
    builder->Register("prop", [](const LevelEntry&) {
      return engine::Template{"prop", [](engine::GameObject& object) {
                                object.AddComponent<physics::BoxCollider>(glm::vec3(0.8f));
                                object.AddComponent<physics::RigidBody>();
                              }};
    });
    LevelLibrary library(dir_.Path(), builder);
    auto root = library.Create(run_.World(), 0);
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // build is only recorded here.
    EXPECT_TRUE(root.Ok());
    // Lets the new objects run their first frames before a test looks at them.
    run_.StepFrames(2);
    level_ = root.Value()->GetComponent<game_core::LevelData>();
  }
  // at() throws on an index past the end, so a level with too few enemies fails instead of reading
  // stray memory.
  Enemy& At(std::size_t i) { return *level_->allEnemies.at(i); }

  testing::TempDir dir_;
  testing::TestWorld run_;
  game_core::LevelData* level_ = nullptr;
};

TEST_F(EnemyLevel, EveryEnemyIsWiredForItsDeathsAndReadsItsAuthoredValues) {
  ASSERT_EQ(level_->allEnemies.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    Enemy& enemy = At(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(enemy.GetGameObject().Tag(), "Enemy");
    EXPECT_EQ(enemy.GetGameObject().Layer(), GameLayer(layers::kEnemy));
    for (const auto* part :
         {&enemy.hip, &enemy.EyeParent, &enemy.LeftEyeDot, &enemy.RightEyeDot, &enemy.BrainMesh,
          &enemy.LeftEyeCross, &enemy.NormalDeadParticle, &enemy.FireDeadParticle,
          &enemy.ElectricDeadParticle, &enemy.FrozenMesh, &enemy.aimSprite}) {
      ASSERT_TRUE(*part);
    }
    // These parts exist from the start but stay inactive until an effect needs them; FrozenMesh,
    // for one, is active after Freez().
    for (const auto* hidden :
         {&enemy.LeftEyeCross, &enemy.RightEyeCross, &enemy.BrainMesh, &enemy.FrozenMesh,
          &enemy.NormalDeadParticle, &enemy.FireDeadParticle, &enemy.ElectricDeadParticle}) {
      EXPECT_FALSE((*hidden)->ActiveSelf()) << (*hidden)->Name();
    }
    EXPECT_TRUE(enemy.animator && enemy._HeadLookController && enemy._MaterialBlender && enemy.LeftEye &&
                enemy.RightEye && enemy.enemyVibrator);
    EXPECT_TRUE(enemy.FireBall.build);
    int heads = 0;
    for (const auto& part : enemy.hideObj) {
      auto* attached = part->GetComponent<level_objects::AttachedBody>();
      ASSERT_NE(attached, nullptr) << part->Name();
      EXPECT_TRUE(attached->body);
      // isHead adds 0 or 1, so the sum counts the heads among the parts, and exactly one is
      // required.
      heads += attached->isHead;
    }
    EXPECT_EQ(heads, 1);
    EXPECT_NE(enemy._MaterialBlender->CurrentOutFit(), nullptr) << "the neutral look wears the plain hat";
  }
  EXPECT_TRUE(At(0).dontShock);
  EXPECT_FLOAT_EQ(At(0).FireBallSpeed, 12);
  EXPECT_FALSE(At(0).Sheild);
  EXPECT_TRUE(At(1).HaveSheild && At(1).Sheild && At(1).SheildCollider);
  EXPECT_NE(At(1).GetComponent<physics::RigidBody>(), nullptr);
  ASSERT_TRUE(At(2).dependentObject);
  // The crate was built as an ordinary body with a working collider; being carried makes it
  // kinematic and switches the collider off.
  EXPECT_TRUE(At(2).dependentObject->IsKinematic());
  EXPECT_FALSE(At(2).dependentObject->GetComponent<physics::Collider>()->Enabled());
}

TEST_F(EnemyLevel, TheAnimatorHasTheScaredAndFrozenPoses) {
  Enemy& enemy = At(1);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Normal");
  enemy.StartElectricShock();
  // Time for the animator to reach the new state before its name is read.
  run_.StepSeconds(0.3);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Shock");
  // Called while the shock pose is still playing, so this also covers going from Shock to Freez,
  // not just from Normal.
  enemy.Freez();
  run_.StepSeconds(0.3);
  EXPECT_EQ(enemy.animator->CurrentStateName(), "Freez");
  EXPECT_TRUE(enemy.FrozenMesh->ActiveSelf());
}

TEST_F(EnemyLevel, AKilledEnemySlumpsToTheFloorInTheDeadLookAndDropsItsShieldAndHat) {
  Enemy& enemy = At(1);
  const float hipBefore = enemy.hip->GetTransform().Position().y;
  // Fetched before the death, because afterwards the hat is no longer parented to the enemy and
  // the test still needs to reach it.
  physics::RigidBody* hat = enemy._MaterialBlender->CurrentOutFit();
  // The animator lets go before the death effect, leaving the pose to physics.
  enemy.DisableAnimator();
  enemy.DeadEffect("Normal", false);
  run_.StepSeconds(2.5);

  const float hip = enemy.hip->GetTransform().Position().y;
  // Measured against the starting height: a hip that began at 1.0 must end below 0.7.
  EXPECT_LT(hip, hipBefore - 0.3f) << "the body slumps";
  EXPECT_GT(hip, -0.2f) << "onto the floor, not through it";
  EXPECT_LT(enemy.Sheild->GetTransform().Position().y, 1.0f);
  EXPECT_EQ(hat->GetTransform().Parent(), nullptr);
  // Every body part wears the blended instance.
  const auto& worn = enemy._MaterialBlender->BlendedMaterial();
  // A value of 1 means the blend to the dead look has run to its end.
  EXPECT_FLOAT_EQ(worn->GetFloat("_Blend"), 1);
  for (const auto& part : enemy.hideObj) {
    // Parts without a mesh renderer have no material to compare and are skipped.
    if (auto* renderer = part->GetComponent<render::MeshRenderer>()) {
      EXPECT_EQ(renderer->SharedMaterial(), worn) << part->Name();
    }
  }
  EXPECT_EQ(level_->EnemyCounter, 2);
}

TEST_F(EnemyLevel, ASkeweredEnemyHangsFromTheStickPointAndFollowsIt) {
  Enemy& enemy = At(0);
  // Find takes a path relative to the hip, with a slash between parent and child.
  engine::GameObject& torso = enemy.hip->GetTransform().Find("torso")->GetGameObject();
  engine::GameObject& foot = enemy.hip->GetTransform().Find("LeftLeg/LeftFoot")->GetGameObject();
  physics::RigidBody* part = torso.GetComponent<level_objects::AttachedBody>()->body.Get();
  ASSERT_NE(part, nullptr);
  // What the lancer does: a joint under its stick point, tied to the body part nearest its tip.
  engine::GameObject& stick = run_.World().CreateObject("StickPoint");
  stick.GetTransform().SetPosition(torso.GetTransform().Position());
  // Kinematic, so gravity and the body's weight do not move it, and only the test decides where it
  // goes.
  stick.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
  physics::JointDef tie;
  tie.connectedBody = *part;
  stick.AddComponent<physics::Joint>(tie);
  // The joint is already in place when the animator lets go, so the body is held from its first
  // loose moment.
  enemy.DisableAnimator();
  enemy.DeadEffect("Normal", false);

  // The spear carries the body up and sideways.
  for (int frame = 0; frame < 90; ++frame) {
    // Over 90 frames this adds up to 2.7 units sideways and 4.5 up, in steps small enough for the
    // joint to follow.
    stick.GetTransform().SetPosition(stick.GetTransform().Position() + glm::vec3(0.03f, 0.05f, 0));
    run_.StepFrames(1);
  }
  run_.StepSeconds(2);  // the swing of the lift dies down
  const glm::vec3 held = stick.GetTransform().Position();
  // The torso must stay within 0.15 of a point that has moved more than five units, so a body left
  // behind cannot pass.
  EXPECT_LT(glm::distance(torso.GetTransform().Position(), held), 0.15f);
  EXPECT_LT(foot.GetTransform().Position().y, held.y - 0.5f) << "the legs hang below";
}

}  // namespace
}  // namespace lancer::content
