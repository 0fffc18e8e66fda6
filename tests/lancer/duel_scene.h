#pragma once
// A gameplay scene for duels and gates: a recording stand-in for the sounds and screens, the player's
// lancer from the game's template, and a level file built by the game's own kinds (structures, duels,
// gates).

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/duel_kinds.h"
#include "content/level_library.h"
#include "content/levels/level_builder.h"
#include "content/structure_kinds.h"
#include "lancer/multiplier.h"
#include "lancer/pvp_ai_trigger.h"
#include "lancer_fixture.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace lancer::lancers::testing {

class DuelScene {
 public:
  /// `objects` is the text of the level's object list (entries separated by commas).
  DuelScene(int enemyCounter, const std::string& objects) {
    engine::World& world = scene.run.World();
    scene.game->playerTemplate = content::LancerTemplate(nullptr, {.isCloneObj = true});
    scene.run.StepFrames(1);

    std::ofstream(dir.Path() / "Level_0.json")
        << R"({"EnemyCounter": )" << enemyCounter << R"(, "objects": [)" << objects << "]}";
    auto builder = std::make_shared<content::LevelBuilder>();
    auto assets = content::GameAssets::Create();
    content::RegisterStructureKinds(*builder, assets);
    content::RegisterDuelKinds(*builder, assets);
    content::LevelLibrary library(dir.Path(), builder);
    auto root = library.Create(world, 0);
    EXPECT_TRUE(root.Ok()) << (root.Ok() ? "" : root.GetError().message);
    if (!root.Ok()) return;
    level = root.Value();
    data = level->GetComponent<game_core::LevelData>();
    scene.game->CurrentLevelData = data;
    scene.level = data;
  }

  /// The component `T` of the level entry with this id.
  template <class T>
  T& Entry(const std::string& id) {
    engine::GameObject* object = level->GetComponent<content::LevelContents>()->FindId(id).Get();
    EXPECT_NE(object, nullptr) << id;
    return *object->GetComponent<T>();
  }

  /// Every lancer alive now that is not computer-driven.
  std::vector<PlayerArrowController*> PlayerSide() {
    std::vector<PlayerArrowController*> found;
    for (auto* lancer : scene.run.World().FindObjectsByType<PlayerArrowController>()) {
      if (!lancer->isAIObj) found.push_back(lancer);
    }
    return found;
  }

  /// Aims along the lancer's free direction and launches, as a release would.
  static void Shoot(PlayerArrowController& lancer) {
    lancer.launchDir = lancer.faceDetector->GetFreeDirection();
    lancer.UpdateAimPreview();
    ASSERT_TRUE(lancer.aimHit.collider);
    lancer.LaunchTo(lancer.aimHit.point);
  }

  ::lancer::testing::TempDir dir;
  LancerScene scene{0};
  ::lancer::testing::RecordingFeedback feedback{scene.run.World()};
  engine::Ref<engine::GameObject> level;
  game_core::LevelData* data = nullptr;
};

}  // namespace lancer::lancers::testing
