// The ambient level kinds: a level file's authored values reach the behaviours before they wake.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ambient_kinds.h"
#include "content/game_assets.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_kinds.h"
#include "content/levels/level_reader.h"
#include "content/structure_kinds.h"
#include "level_objects/auto_disable_or_destroy.h"
#include "level_objects/change_rotation.h"
#include "level_objects/emission_blinker.h"
#include "level_objects/level_event.h"
#include "level_objects/object_rotation.h"
#include "level_objects/play_on_step_sound.h"
#include "level_objects/scale_and_lift.h"
#include "level_objects/scroll_material_offset.h"
#include "level_objects/scroll_shader_offset.h"
#include "level_objects/spring_anim.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/sound_manager.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

// Values are chosen to differ from one another and to be visible within the 0.6 s the test runs.
// Some entries refer to others by id: floorScroll scrolls the wall called floor, and the event
// calls PlaySound on steps.
constexpr const char* kLevel = R"({"EnemyCounter": 0, "objects": [
  {"kind": "blinker", "id": "lamp", "x": 0, "y": 0, "onTime": 0.5, "offTime": 0.25},
  {"kind": "bubble", "id": "bubble", "x": 0, "y": 0},
  {"kind": "bubble_big", "id": "big", "x": 0, "y": 0},
  {"kind": "spinner", "id": "spinner", "x": 2, "y": 0, "speed": 45, "spinZ": true},
  {"kind": "spring", "id": "spring", "x": 0, "y": 0, "downScale": 0.5},
  {"kind": "scroll_texture", "id": "belt", "x": 0, "y": 0, "scrollSpeed": [0, 2]},
  {"kind": "pop_up", "id": "pop", "x": 0, "y": 0, "liftAmount": 3, "liftDuration": 0.1, "enableFade": false},
  {"kind": "flip", "id": "flip", "x": 0, "y": 0, "withRotation": true},
  {"kind": "auto_disable", "id": "gone", "x": 0, "y": 0, "delay": 0.5, "destroyInstead": true},
  {"kind": "scroll_shader", "id": "ownBelt", "x": 0, "y": 0, "scrollSpeed": [1, 0], "currentOffset": [0.5, 0]},
  {"kind": "wall", "id": "floor", "x": 0, "y": -5, "size": [4, 1]},
  {"kind": "scroll_shader", "id": "floorScroll", "x": 0, "y": 0, "rend": "floor", "scrollSpeed": [0, 1]},
  {"kind": "step_sound", "id": "steps", "x": 0, "y": 0, "Soundclip": "WallHitSound"},
  {"kind": "event", "id": "step", "when": "never", "target": "steps", "call": "PlaySound"}
]})";

// Takes the level text through the reader and the builder, checks the authored fields before a
// frame has run, then steps the world and checks what the behaviours did with them.
TEST(AmbientKinds, EveryKindBuildsWithItsAuthoredValues) {
  testing::TestWorld run;
  const auto assets = GameAssets::Create();
  LevelBuilder builder;
  RegisterAmbientKinds(builder, assets);
  // Needed for the wall, which is not an ambient kind.
  RegisterStructureKinds(builder, assets);
  // The step sound is heard through this manager, whose audio source is counted at the end.
  engine::GameObject& soundManager = run.World().CreateObject("SoundManager");
  auto& manager = soundManager.AddComponent<presentation::SoundManager>();
  Result<LevelFile> level = ReadLevelFile(kLevel, "Level_0.json");
  ASSERT_TRUE(level) << level.GetError().message;
  auto built = builder.Build(level.Value(), run.World());
  ASSERT_TRUE(built) << built.GetError().message;
  const auto& contents = *built.Value()->GetComponent<LevelContents>();
  // Gives a plain pointer, valid only while the object lives.
  const auto find = [&](const char* id) { return contents.FindId(id).Get(); };

  auto* lamp = find("lamp")->GetComponent<level_objects::EmissionBlinker>();
  ASSERT_NE(lamp, nullptr);
  // 0.5 and 0.25 are exact in binary, so they can be compared without a tolerance.
  EXPECT_EQ(lamp->onTime, 0.5f);
  EXPECT_EQ(lamp->offTime, 0.25f);
  // Already blinking though no frame has been stepped.
  EXPECT_TRUE(lamp->Blinking());
  auto* spinner = find("spinner")->GetComponent<level_objects::ObjectRotation>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 45);
  EXPECT_TRUE(spinner->z);
  // Only spinZ is authored, so the x axis must stay off.
  EXPECT_FALSE(spinner->x);
  EXPECT_EQ(find("spring")->GetComponent<level_objects::springAnim>()->downScale, 0.5f);
  EXPECT_EQ(find("belt")->GetComponent<level_objects::ScrollMaterialOffset>()->scrollSpeed, glm::vec2(0, 2));
  EXPECT_TRUE(find("flip")->GetComponent<level_objects::ChangeRotation>()->withRotation);
  // The name in the level resolves to the very clip held by the assets, not to a copy.
  EXPECT_EQ(find("steps")->GetComponent<level_objects::PlayOnStepSound>()->Soundclip,
            assets->sounds.WallHitSound);

  // The pop-up rises by its authored amount; the vanishing box goes after its authored delay.
  engine::Ref<engine::GameObject> gone(find("gone"));
  engine::GameObject* pop = find("pop");
  // Longer than both the 0.1 s lift and the 0.5 s delay, so each has finished.
  run.StepSeconds(0.6);
  // Placed at y 0 with a liftAmount of 3, it ends at 3.
  EXPECT_NEAR(pop->GetTransform().Position().y, 3, 1e-3);
  EXPECT_FALSE(gone);

  // A scrolling surface starts from its authored offset, on its own belt or on the surface it names.
  const auto offset = [&](const char* id) {
    return find(id)->GetComponent<render::MeshRenderer>()->GetMaterial()->TextureOffset();
  };
  // Starting at 0.5 and moving 1 per second for 0.6 s gives 1.1, so the offset is not wrapped back
  // below 1.
  EXPECT_NEAR(offset("ownBelt").x, 0.5 + 0.6, 1e-3);
  EXPECT_NEAR(offset("floor").y, 0.6, 1e-3);
  // With rend naming another surface, the object gets no mesh of its own.
  EXPECT_EQ(find("floorScroll")->GetComponent<render::MeshRenderer>(), nullptr);

  // The event plays the step sound on its first call, not its second.
  auto* event = find("step")->GetComponent<level_objects::LevelEvent>();
  ASSERT_NE(event, nullptr);
  ASSERT_NE(manager.SoundsAudiosource.Get(), nullptr);
  // Its trigger is "never", so only these direct calls fire it. Both report success, yet just one
  // sound may be counted.
  EXPECT_TRUE(event->Fire());
  EXPECT_TRUE(event->Fire());
  EXPECT_EQ(manager.SoundsAudiosource.Get()->OneShotCount(), 1);
}

// A name the level may write that matches no clip would leave the step silent without a word.
TEST(AmbientKinds, EveryStepSoundNameIsAGameSound) {
  const GameSounds sounds = GameSounds::Synthesize();
  // Names are gathered from the synthesized clips themselves, so renaming a clip without updating
  // the kind's list fails here.
  std::vector<std::string> clips;
  for (const audio::ClipRef& clip : sounds.All()) clips.push_back(clip->name);
  for (std::string_view name : FindKind("step_sound")->Find("Soundclip")->names) {
    // "None" is the authored way to ask for silence and has no clip.
    if (name == "None") continue;
    EXPECT_NE(std::find(clips.begin(), clips.end(), name), clips.end()) << name;
  }
}

}  // namespace
}  // namespace lancer::content
