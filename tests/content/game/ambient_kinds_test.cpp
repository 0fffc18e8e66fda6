// The ambient level kinds: a level file's authored values reach the behaviours before they wake.

#include <gtest/gtest.h>

#include "content/ambient_kinds.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_reader.h"
#include "level_objects/auto_disable_or_destroy.h"
#include "level_objects/change_rotation.h"
#include "level_objects/emission_blinker.h"
#include "level_objects/object_rotation.h"
#include "level_objects/scale_and_lift.h"
#include "level_objects/scroll_material_offset.h"
#include "level_objects/spring_anim.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

constexpr const char* kLevel = R"({"EnemyCounter": 0, "objects": [
  {"kind": "blinker", "id": "lamp", "x": 0, "y": 0, "onTime": 0.5, "offTime": 0.25},
  {"kind": "bubble", "id": "bubble", "x": 0, "y": 0},
  {"kind": "bubble_big", "id": "big", "x": 0, "y": 0},
  {"kind": "spinner", "id": "spinner", "x": 2, "y": 0, "speed": 45, "spinZ": true},
  {"kind": "spring", "id": "spring", "x": 0, "y": 0, "downScale": 0.5},
  {"kind": "scroll_texture", "id": "belt", "x": 0, "y": 0, "scrollSpeed": [0, 2]},
  {"kind": "pop_up", "id": "pop", "x": 0, "y": 0, "liftAmount": 3, "liftDuration": 0.1, "enableFade": false},
  {"kind": "flip", "id": "flip", "x": 0, "y": 0, "withRotation": true},
  {"kind": "auto_disable", "id": "gone", "x": 0, "y": 0, "delay": 0.5, "destroyInstead": true}
]})";

TEST(AmbientKinds, EveryKindBuildsWithItsAuthoredValues) {
  testing::TestWorld run;
  LevelBuilder builder;
  RegisterAmbientKinds(builder);
  Result<LevelFile> level = ReadLevelFile(kLevel, "Level_0.json");
  ASSERT_TRUE(level) << level.GetError().message;
  auto built = builder.Build(level.Value(), run.World());
  ASSERT_TRUE(built) << built.GetError().message;
  const auto& contents = *built.Value()->GetComponent<LevelContents>();
  const auto find = [&](const char* id) { return contents.FindId(id).Get(); };

  auto* lamp = find("lamp")->GetComponent<level_objects::EmissionBlinker>();
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->onTime, 0.5f);
  EXPECT_EQ(lamp->offTime, 0.25f);
  EXPECT_TRUE(lamp->Blinking());
  auto* spinner = find("spinner")->GetComponent<level_objects::ObjectRotation>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 45);
  EXPECT_TRUE(spinner->z);
  EXPECT_FALSE(spinner->x);
  EXPECT_EQ(find("spring")->GetComponent<level_objects::springAnim>()->downScale, 0.5f);
  EXPECT_EQ(find("belt")->GetComponent<level_objects::ScrollMaterialOffset>()->scrollSpeed, glm::vec2(0, 2));
  EXPECT_TRUE(find("flip")->GetComponent<level_objects::ChangeRotation>()->withRotation);

  // The pop-up rises by its authored amount; the vanishing box goes after its authored delay.
  engine::Ref<engine::GameObject> gone(find("gone"));
  engine::GameObject* pop = find("pop");
  run.StepSeconds(0.6);
  EXPECT_NEAR(pop->GetTransform().Position().y, 3, 1e-3);
  EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace lancer::content
