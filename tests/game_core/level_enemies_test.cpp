// A level's enemies at its start: collected in hierarchy order, and dealt theme colours without
// repetition in the themed look only.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/framework_world.h"
#include "ads/placements/remote_values.h"
#include "game_core/level_data.h"
#include "level_objects/enemy.h"
#include "level_objects/material_blender.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace lancer::game_core {
namespace {

using level_objects::Enemy;
using level_objects::MaterialBlender;
using testing::FrameworkWorld;

// The raw string keeps the JSON quotes unescaped. The two sizes are plain byte counts: 4294967296
// is 4 GiB in total and 1073741824 is 1 GiB available.
constexpr const char* kProfile =
    R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";

// The defaults describe an ordinary enemy, active and with a blender, so a test writes `{}` for it
// and names just the departure, as in `{.active = false}`.
struct EnemySetup {
  bool active = true;
  bool blender = true;
};

// A level whose enemies share one theme set per background: three greens, two whites without hats.
class EnemyLevel {
 public:
  // The theme is copied into the setup lambda rather than held by reference, so the lambda does
  // not depend on the caller's string. It is handed over while `run_` is being constructed, before
  // the level is instantiated below, so the remote value is in place when the level starts.
  EnemyLevel(const std::string& theme, BgChange background, std::vector<EnemySetup> setups)
      : run_(kProfile, {}, [theme](ads::RemoteValues& hub) { hub.ThemeChangeValue = theme; }) {
    for (const char* name : {"Character_Teal", "Character_Red", "Character_Cyan"})
      greens_.push_back(render::Material::Create(name));
    whites_ = {render::Material::Create("Character_Cyan"), render::Material::Create("Character_Green_Lime")};
    // The build callback captures by reference, including the parameter `setups`, so it must not
    // run after the constructor has returned. The material lists are filled above because the
    // callback assigns them to the blenders.
    run_.World().Instantiate(engine::Template{
        "Level_0", [&](engine::GameObject& root) {
          level_ = &root.AddComponent<LevelData>();
          level_->bgChange = background;
          for (std::size_t i = 0; i < setups.size(); ++i) {
            // The third enemy stands on the first, so hierarchy order is not creation order.
            engine::Transform* parent = i == 2 ? &made_[0]->GetTransform() : &root.GetTransform();
            // `made_[0]` exists by the time i is 2, because each pass ends by pushing its enemy.
            // Five setups give the root the children 0, 1, 3 and 4, with 2 below 0, so walking the
            // hierarchy depth first reads 0, 2, 1, 3, 4.
            engine::GameObject& object = run_.World().CreateObject("Enemy" + std::to_string(i), parent);
            auto& enemy = object.AddComponent<Enemy>();
            // An enemy set up without a blender leaves `_MaterialBlender` unassigned here, so
            // `Worn` must not be called for it.
            if (setups[i].blender) {
              auto& blender = object.AddComponent<MaterialBlender>();
              blender.skinnedRenderer = object.AddComponent<render::SkinnedMeshRenderer>(
                  nullptr, render::Material::Create("Character_Base"));
              blender.GreenBgMaterial = greens_;
              blender.WhiteBgMaterial = whites_;
              engine::GameObject& hat = run_.World().CreateObject("Hat", &object.GetTransform());
              hat.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
              hat.SetActive(false);
              blender.hat = hat;
              enemy._MaterialBlender = blender;
            }
            // An inactive enemy is still pushed to `made_`, which keeps `Made(i)` in step with
            // `setups[i]`.
            if (!setups[i].active) object.SetActive(false);
            made_.push_back(&enemy);
          }
        }});
    // A short run lets the level's start happen, so the tests can read its lists and materials as
    // soon as the constructor returns.
    run_.Run(0.05);
  }

  LevelData& Level() { return *level_; }
  Enemy& Made(std::size_t i) { return *made_[i]; }
  // Reads the name through the enemy's blender, which must be assigned. The names carry the suffix
  // " (Instance)", so expectations have to include it.
  static std::string Worn(Enemy& enemy) {
    return enemy._MaterialBlender->skinnedRenderer->SharedMaterial()->Name();
  }

 private:
  // Declared first and so destroyed last: `level_` and `made_` are plain pointers to components in
  // this world and own nothing.
  FrameworkWorld run_;
  std::vector<std::shared_ptr<render::Material>> greens_, whites_;
  LevelData* level_ = nullptr;
  std::vector<Enemy*> made_;
};

// Enemy 3 is inactive and drops out of the walk 0, 2, 1, 3, 4. Creation order would give 0, 1, 2,
// 4, so the nested enemy is what tells the two orders apart.
TEST(LevelEnemies, CollectsTheActiveEnemiesInHierarchyOrderIntoBothLists) {
  EnemyLevel level("Blue", BgChange::Green, {{}, {}, {}, {.active = false}, {}});
  const std::vector<Enemy*> expected = {&level.Made(0), &level.Made(2), &level.Made(1), &level.Made(4)};
  std::vector<Enemy*> collected, listed;
  for (const auto& enemy : level.Level().allEnemies) collected.push_back(enemy.Get());
  for (const auto& enemy : level.Level().enemies) listed.push_back(enemy.Get());
  EXPECT_EQ(collected, expected);
  EXPECT_EQ(listed, expected);
}

TEST(LevelEnemies, FiveEnemiesOverThreeColoursGetThreeDifferentThenTwoDifferentFromARefilledPool) {
  // The enemy without a blender is skipped and takes no colour from the pool.
  EnemyLevel level("Blue", BgChange::Green, {{}, {.blender = false}, {}, {}, {}, {}});
  const std::set<std::string> greens = {"Character_Teal (Instance)", "Character_Red (Instance)",
                                        "Character_Cyan (Instance)"};
  std::vector<std::string> worn;
  // These indices are also in hierarchy order: 2 hangs below 0, and 1 has no blender. The first
  // three names are therefore the first round of dealing, and the last two come from the refilled
  // pool.
  for (std::size_t i : {0u, 2u, 3u, 4u, 5u}) worn.push_back(EnemyLevel::Worn(level.Made(i)));
  for (const std::string& name : worn) EXPECT_TRUE(greens.count(name)) << name;
  EXPECT_EQ(std::set<std::string>(worn.begin(), worn.begin() + 3).size(), 3u);
  // The last two differ from each other but may repeat a colour of the first round, since three
  // colours cannot cover five enemies.
  EXPECT_NE(worn[3], worn[4]);
  EXPECT_EQ(level.Made(1).GetComponent<MaterialBlender>(), nullptr);
}

// Each theme gets its own level, because the theme is fixed when the level is built. The
// lower-case "blue" shows that the comparison respects case.
TEST(LevelEnemies, OnlyTheExactThemeBlueDealsColoursElseEnemiesKeepTheirLookAndThePlainHat) {
  for (const char* theme : {"blue", "", "Green"}) {
    SCOPED_TRACE(theme);
    EnemyLevel level(theme, BgChange::Green, {{}, {}});
    for (std::size_t i : {0u, 1u}) {
      EXPECT_EQ(EnemyLevel::Worn(level.Made(i)), "Character_Base (Instance)");
      EXPECT_NE(level.Made(i)._MaterialBlender->CurrentOutFit(), nullptr);
    }
  }
  // One enemy and two white materials leave the pick open, so the test accepts either name.
  EnemyLevel themed("Blue", BgChange::White, {{}});
  EXPECT_EQ(themed.Made(0)._MaterialBlender->CurrentOutFit(), nullptr) << "no colour of the set gives a hat";
  const std::string worn = EnemyLevel::Worn(themed.Made(0));
  EXPECT_TRUE(worn == "Character_Cyan (Instance)" || worn == "Character_Green_Lime (Instance)") << worn;
}

}  // namespace
}  // namespace lancer::game_core
