/*
 * Builds a row of six enemies from an inline level, using the same reader and builder types as
 * level files, and shows them in different conditions. BuildEnemyShowcase sets up the camera and
 * the level, then hands the enemies to a ShowcaseDirector. That component waits for its second
 * update and changes five of them once, leaving the first as built.
 */
#include "enemy_showcase.h"

#include <string>
#include <vector>

#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_reader.h"
#include "content/structure_kinds.h"
#include "game_core/play_plane.h"
#include "level_objects/enemy.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace lancer::desktop {
namespace {

// The director picks enemies by index and relies on this order, so moving an entry changes which
// one is shocked, frozen or killed.
constexpr const char* kShowcase = R"({
  "EnemyCounter": 9,
  "objects": [
    {"kind": "wall", "x": 0, "y": -0.5, "size": [16, 1]},
    {"kind": "enemy", "x": -5, "y": 0},
    {"kind": "enemy", "x": -3, "y": 0, "HaveSheild": true},
    {"kind": "enemy", "x": -1, "y": 0},
    {"kind": "enemy", "x": 1, "y": 0},
    {"kind": "enemy", "x": 3, "y": 0},
    {"kind": "enemy", "x": 5, "y": 0}
  ]
})";

// Puts each enemy in its condition once they have all started (the looks take their instances then).
class ShowcaseDirector final : public engine::Component {
 public:
  std::vector<engine::Ref<level_objects::Enemy>> enemies;

 protected:
  void Update() override {
    // Frames count only once six enemies are listed, which also keeps the indices below in range.
    // The first such update counts 1 and returns, the second counts 2 and goes on, and done_ stops
    // later ones.
    if (done_ || enemies.size() < 6 || ++frames_ < 2) return;
    done_ = true;
    auto kill = [](level_objects::Enemy* enemy, const char* kind) {
      if (!enemy) return;
      enemy->DisableAnimator();
      // An outside kill, so the fire and electric deaths do not spread to the others on show.
      enemy->DeadEffect(kind, true);
    };
    // Get gives null for an enemy that is gone, which is then skipped.
    if (auto* scared = enemies[1].Get()) scared->StartElectricShock();
    if (auto* frozen = enemies[2].Get()) frozen->Freez();
    kill(enemies[3].Get(), "Normal");
    kill(enemies[4].Get(), "Fire");
    kill(enemies[5].Get(), "Electric");
  }

 private:
  bool done_ = false;
  int frames_ = 0;
};

}  // namespace

void BuildEnemyShowcase(engine::World& world) {
  content::NameGameLayers();
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag(render::Camera::kMainCameraTag);
  // From 14 units away, a 40 degree vertical view covers about 2 × 14 × tan 20° = 10.2 units of
  // height at the play plane.
  cameraObject.GetTransform().SetPosition({0, 2.2f, game_core::kPlayPlaneZ - 14});
  cameraObject.AddComponent<render::Camera>().SetFieldOfView(40);

  content::LevelBuilder builder;
  content::RegisterStructureKinds(builder, content::GameAssets::Create());
  content::RegisterEnemyKind(builder);
  Result<content::LevelFile> level = content::ReadLevelFile(kShowcase, "enemy showcase");
  // A level that fails to read is logged and leaves the scene with just its camera.
  if (!level.Ok()) {
    log::Error("enemy showcase: " + level.GetError().message);
    return;
  }
  Result<engine::Ref<engine::GameObject>> root = builder.Build(level.Value(), world);
  if (!root.Ok()) {
    log::Error("enemy showcase: " + root.GetError().message);
    return;
  }
  auto& director = world.CreateObject("Showcase").AddComponent<ShowcaseDirector>();
  for (level_objects::Enemy* enemy : root.Value()->GetComponentsInChildren<level_objects::Enemy>()) {
    director.enemies.emplace_back(*enemy);
  }
}

}  // namespace lancer::desktop
