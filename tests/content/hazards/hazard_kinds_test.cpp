// The power-block and hazard kinds as a level builds them: the references a level file names are wired
// so that the objects act on each other.

#include <fstream>

#include <gtest/gtest.h>

#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/hazard_kinds.h"
#include "content/level_library.h"
#include "content/structure_kinds.h"
#include "game_core/level_data.h"
#include "level_objects/activate_destruction.h"
#include "level_objects/balloon_controller.h"
#include "level_objects/drum_blast.h"
#include "level_objects/enemy.h"
#include "level_objects/fan.h"
#include "level_objects/fire_effect.h"
#include "level_objects/ice_break.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

using level_objects::Enemy;

// The tests lean on this layout. "carried" is the first enemy entry, and the balloon test kills
// allEnemies.at(0). The breakable, fan, drum, fire_block, balloon and ice_block each appear once,
// because Only() expects a single component of the type it is asked for.
constexpr const char* kLevel = R"({
  "EnemyCounter": 3,
  "objects": [
    {"kind": "wall", "id": "floor", "x": 0, "y": -0.5, "size": [30, 1]},
    {"kind": "wall", "id": "barrier", "x": 8, "y": 4, "size": [1, 3]},
    {"kind": "fire_block", "x": 6, "y": 4, "haveDependentObject": true, "dependentObject": "barrier"},
    {"kind": "enemy", "id": "carried", "x": -6, "y": 2},
    {"kind": "balloon", "x": -6, "y": 5, "balloons": 2, "enemy": "carried"},
    {"kind": "enemy", "id": "frozen", "x": 0, "y": 0},
    {"kind": "ice_block", "id": "ice", "x": 0, "y": 1.1, "FreezedEnemy": "frozen"},
    {"kind": "enemy", "id": "nearDrum", "x": 11, "y": 0},
    {"kind": "drum", "x": 12.5, "y": 0.7},
    {"kind": "breakable", "x": -12, "y": 1},
    {"kind": "fan", "x": -12, "y": 6}
  ]
})";

class HazardLevel : public ::testing::Test {
 protected:
  HazardLevel() {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library reads it. Its name has to match the index 0 passed to Create.
    std::ofstream(dir_.Path() / "Level_0.json") << kLevel;
    auto builder = std::make_shared<LevelBuilder>();
    auto assets = GameAssets::Create();
    RegisterStructureKinds(*builder, assets);
    RegisterEnemyKind(*builder);
    RegisterHazardKinds(*builder, assets);
    LevelLibrary library(dir_.Path(), builder);
    auto root = library.Create(run_.World(), 0);
    EXPECT_TRUE(root.Ok());
    run_.StepFrames(2);
    level_ = root.Value()->GetComponent<game_core::LevelData>();
  }
  template <typename T>
  T& Only() {
    // The argument true takes in inactive objects too: the ice block is found here although it is
    // still switched off.
    auto found = run_.World().FindObjectsByType<T>(true);
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }

  // Declared before run_, so the folder outlives the world: members are destroyed in reverse
  // order.
  lancer::testing::TempDir dir_;
  lancer::testing::TestWorld run_;
  game_core::LevelData* level_ = nullptr;
};

TEST_F(HazardLevel, TheBalloonsGoWhenTheirEnemyDies) {
  auto& balloons = Only<level_objects::BalloonController>();
  ASSERT_EQ(balloons.childRb.size(), 2u);
  EXPECT_TRUE(balloons.childRb[0]->IsKinematic());
  // Kills the enemy the balloon entry names. The balloon bodies are kinematic until then, and the
  // death hands them over to the physics.
  level_->allEnemies.at(0)->DeadEffect("Normal", false);
  for (const auto& balloon : balloons.childRb) EXPECT_FALSE(balloon->IsKinematic());
}

TEST_F(HazardLevel, TheIceBlockIsItsEnemysIceAndBreakingItKillsThatEnemy) {
  auto& ice = Only<level_objects::IceBreak>();
  Enemy* frozen = ice.FreezedEnemy.Get();
  ASSERT_NE(frozen, nullptr);
  // The link runs both ways from one authored key: the ice knows its enemy through FreezedEnemy,
  // and the enemy holds the ice object as its FrozenMesh, which Freez() then switches on.
  EXPECT_EQ(frozen->FrozenMesh.Get(), &ice.GetGameObject());
  EXPECT_FALSE(ice.GetGameObject().ActiveSelf());
  frozen->Freez();
  EXPECT_TRUE(ice.GetGameObject().ActiveSelf());
  const int before = level_->EnemyCounter;
  ice.Destruction();
  EXPECT_TRUE(frozen->isDead);
  // One death must count once: with no earlier deaths the counter goes from the file's 3 to 2.
  EXPECT_EQ(level_->EnemyCounter, before - 1);
}

TEST_F(HazardLevel, TheFireBlockTakesItsBarrierAndTheDrumReachesTheEnemyLayer) {
  auto& fire = Only<level_objects::FireEffect>();
  EXPECT_EQ(fire.GetGameObject().Tag(), "Fire");
  EXPECT_EQ(fire.GetGameObject().Layer(), GameLayer(layers::kTreeTrunk));
  ASSERT_NE(fire.dependentObject.Get(), nullptr);
  fire.FirePicked();
  // The reference to the barrier is checked only after a frame has passed, so the removal has had
  // time to take effect.
  run_.StepFrames(1);
  EXPECT_EQ(fire.dependentObject.Get(), nullptr);

  Only<level_objects::DrumBlast>().Blast();
  int dead = 0;
  for (const auto& enemy : level_->allEnemies) dead += enemy->isDead;
  // The drum stands at x 12.5. "nearDrum" is 1.5 units away across, while "frozen" and "carried"
  // are 12.5 and 18.5 units away, so the blast must kill exactly one.
  EXPECT_EQ(dead, 1);
}

}  // namespace
}  // namespace lancer::content

namespace lancer::content {
namespace {

TEST_F(HazardLevel, EachBreakingHazardCarriesItsOwnBreakSound) {
  // The table holds the addresses of the components' own clip fields, so the loop reads what the
  // level build put there.
  const std::pair<const char*, const audio::ClipRef*> cases[] = {
      {"WoodBreakSound", &Only<level_objects::ActivateDestruction>().Clip},
      {"IceBreakSound", &Only<level_objects::IceBreak>().Clip},
      {"FanBreakSound", &Only<level_objects::Fan>().Clip},
  };
  for (const auto& [name, clip] : cases) {
    ASSERT_NE(*clip, nullptr) << name;
    EXPECT_EQ((*clip)->name, name);
  }
}

}  // namespace
}  // namespace lancer::content
