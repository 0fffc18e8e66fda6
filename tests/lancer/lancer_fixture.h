/*
 * Sets up a small world in which tests can fly a lancer. Constructing a LancerScene creates the
 * manager, the level it points at and the crack pool; a test then adds lancers and boxes, steps
 * the world through `run`, and reads the outcome from the public pointers and the helpers at the
 * end. The objects live in the world held by `run`, so those pointers and the returned references
 * are good only as long as the scene.
 */
#pragma once
// A lancer from the game's template on the play plane, walls placed by hand, a game manager with a
// level counter, and a crack pool.

#include <glm/vec3.hpp>

#include "content/game_assets.h"
#include "content/lancer_kind.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/crack_pooler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "support/test_world.h"

namespace lancer::lancers::testing {

inline constexpr float kPlaneZ = PlayerArrowController::kPivotPlaneZ;

class LancerScene {
 public:
  explicit LancerScene(int enemies = 1) {
    engine::World& world = run.World();
    // The callback fills in `game` while the template is instantiated, which has to happen before
    // `game` is dereferenced below to receive the level.
    world.Instantiate(engine::Template{"GameManager", [&](engine::GameObject& object) {
                                         game = &object.AddComponent<game_core::GameManager>();
                                       }});
    level = &world.CreateObject("Level").AddComponent<game_core::LevelData>();
    // Enemy() does not change this counter, so a test that places two enemies has to pass 2 to the
    // constructor.
    level->EnemyCounter = enemies;
    game->CurrentLevelData = level;

    auto& pooler = world.CreateObject("CrackPooler").AddComponent<level_objects::CrackPooler>();
    pooler.poolSize = 6;
    for (int i = 0; i < 6; ++i) {
      engine::GameObject& crack = world.CreateObject("Crack");
      // Cracks start inactive so that ActiveCracks() begins at 0.
      crack.SetActive(false);
      pooler.pool.emplace_back(crack);
    }
    cracks = &pooler;
  }

  /// A lancer whose pivot (its bottom face) sits at `pivot`, pointing `headingDegrees` from +y towards -x.
  PlayerArrowController& Lancer(glm::vec3 pivot = {0, 0, kPlaneZ}, float headingDegrees = -90,
                                content::LancerLook look = {}) {
    // The object's origin lies one unit from its bottom face along the heading. With the defaults,
    // -90 degrees turns +y into +x, so a pivot at x = 0 puts the origin at x = 1.
    const glm::quat rotation = engine::Euler(0, 0, headingDegrees);
    engine::GameObject& object = run.World().Instantiate(content::LancerTemplate(nullptr, look),
                                                         pivot + rotation * glm::vec3(0, 1, 0), rotation);
    return *object.GetComponent<PlayerArrowController>();
  }

  /// An axis-aligned box (before `degrees` about z) on the named layer.
  engine::GameObject& Box(const char* layer, glm::vec3 centre, glm::vec3 size, float degrees = 0) {
    engine::GameObject& box = run.World().CreateObject(layer);
    box.SetLayer(content::GameLayer(layer));
    box.GetTransform().SetPosition(centre);
    box.GetTransform().SetRotation(engine::Euler(0, 0, degrees));
    box.AddComponent<physics::BoxCollider>(size);
    return box;
  }
  // Sizes are full extents: a default wall centred at x = 10 has its near face at x = 9.75.
  engine::GameObject& Wall(glm::vec3 centre, glm::vec3 size = {0.5f, 20, 20}, float degrees = 0) {
    return Box(content::layers::kWall, centre, size, degrees);
  }
  engine::GameObject& Mirror(glm::vec3 centre, glm::vec3 size = {0.5f, 20, 20}, float degrees = 0) {
    return Box(content::layers::kMirror, centre, size, degrees);
  }
  engine::GameObject& Metal(glm::vec3 centre, glm::vec3 size = {0.5f, 20, 20}, float degrees = 0) {
    return Box(content::layers::kMetal, centre, size, degrees);
  }
  engine::GameObject& Enemy(glm::vec3 centre) {
    engine::GameObject& enemy = Box(content::layers::kEnemy, centre, {0.6f, 0.6f, 20});
    enemy.SetTag("Enemy");
    // Looking up the base Collider type finds the BoxCollider that Box() has just added.
    enemy.GetComponent<physics::Collider>()->SetTrigger(true);
    return enemy;
  }

  int ActiveCracks() const {
    int count = 0;
    for (const auto& crack : cracks->pool) count += crack->ActiveSelf();
    return count;
  }

  ::lancer::testing::TestWorld run;
  game_core::GameManager* game = nullptr;
  game_core::LevelData* level = nullptr;
  level_objects::CrackPooler* cracks = nullptr;
};

inline int Points(const engine::Ref<render::LineRenderer>& line) {
  return line->PositionCount();
}
inline render::Color Colour(const engine::Ref<render::LineRenderer>& line) {
  return line->GetMaterial()->GetColor();
}

}  // namespace lancer::lancers::testing
