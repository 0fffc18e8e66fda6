// Choosing, creating, theming and placing a level.

#include <gtest/gtest.h>

#include <set>

#include "ads/framework_world.h"
#include "game_core/data_manager.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/material.h"

namespace lancer::game_core {
namespace {

using testing::FrameworkWorld;

// Device memory in bytes: 4 GiB in total, of which 1 GiB is available.
constexpr const char* kProfile = R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";

// What one authored level holds, for a level source that builds it by code.
struct LevelShape {
  BgChange theme = BgChange::White;
  bool tutorial = false;
  bool bgScaleChange = false;
};

// A gameplay scene's game core over levels made by code; `broken` levels fail to load.
class GameScene {
 public:
  // The theme arrives as a remote value while run_ is being built, and the stored level goes in
  // through a DataManager; both are in place before the GameManager exists. Level numbers count
  // from 0, and those listed in `broken` make the level source return an error.
  GameScene(const std::string& theme, int storedLevel, std::vector<LevelShape> levels, std::set<int> broken = {})
      : run_(kProfile, {}, [theme](ads::RemoteValues& hub) { hub.ThemeChangeValue = theme; }),
        levels_(std::move(levels)),
        broken_(std::move(broken)) {
    engine::World& world = run_.World();
    auto& data = world.CreateObject("DataManager").AddComponent<DataManager>();
    data.CurrentLevelNoGetSet(storedLevel);
    slab_ = render::Material::Create("Slab");
    cube_ = render::Material::Create("PowersCube");
    hint_ = {render::Material::Create("Hint0"), render::Material::Create("Hint1")};
    lancer_ = &world.CreateObject("Lancer");
    // Starts hidden, so a test can tell whether the GameManager placed and showed it.
    lancer_->SetActive(false);
    engine::Transform& camera = world.CreateObject("Main Camera").GetTransform();
    touchArea_ = &world.CreateObject("TouchArea");
    std::vector<engine::Ref<engine::GameObject>> backgrounds;
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& background = world.CreateObject("Bg" + std::to_string(i));
      // Only the first background starts visible, which lets the theme tests see a switch to
      // another one.
      background.SetActive(i == 0);
      backgrounds.emplace_back(background);
    }
    // Scene values are in place before the component wakes, as a scene's authored values are.
    world.Instantiate(engine::Template{"GameManager", [&](engine::GameObject& object) {
                                         game_ = &object.AddComponent<GameManager>();
                                         game_->totalLevels = static_cast<int>(levels_.size());
                                         game_->playerArrow = engine::Ref<engine::Transform>(lancer_->GetTransform());
                                         game_->cam = engine::Ref<engine::Transform>(camera);
                                         game_->tapControlerButton = engine::Ref<engine::GameObject>(*touchArea_);
                                         game_->AllBg = backgrounds;
                                         game_->envBg = engine::Ref<engine::Transform>(backgrounds[0]->GetTransform());
                                         game_->SlabMaterial = slab_;
                                         game_->PowersCubeMaterial = cube_;
                                         game_->TutorialLancerMaterials = hint_;
                                       }});
    // The source captures this object, so a GameScene must stay where it was built. It is set
    // after the component wakes but before a test asks for a level.
    game_->levelSource = [this](engine::World& target, int index) { return MakeLevel(target, index); };
  }

  Result<engine::Ref<engine::GameObject>> MakeLevel(engine::World& world, int index) {
    ++requests_[index];
    // An index past the end fails in the same way as a broken level. The text of the error is
    // looked for in the log by a test below.
    if (broken_.count(index) || index >= static_cast<int>(levels_.size())) return Error{"unreadable"};
    const LevelShape& shape = levels_[static_cast<std::size_t>(index)];
    engine::GameObject& root = world.CreateObject("Level_" + std::to_string(index));
    engine::GameObject& spawn = world.CreateObject("Spawn", &root.GetTransform());
    // Uneven numbers that a default position could not match by chance; the tests compare the
    // lancer's position, and the camera's below, with them exactly.
    spawn.GetTransform().SetPosition({1, -7, -4.17f});
    engine::GameObject& camPos = world.CreateObject("CamPos", &root.GetTransform());
    camPos.GetTransform().SetPosition({0, 2, -30});
    // The scale that a background takes on when the level asks for a background scale change.
    camPos.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    engine::GameObject& tutorial = world.CreateObject("Tutorial", &root.GetTransform());
    // Hidden at first, so its being active later shows that the level was treated as a tutorial.
    tutorial.SetActive(false);
    auto& data = root.AddComponent<LevelData>();
    data.bgChange = shape.theme;
    data.isTutorial = shape.tutorial;
    data.isBgScaleChange = shape.bgScaleChange;
    data.SpawnPos = engine::Ref<engine::Transform>(spawn.GetTransform());
    data.camPos = engine::Ref<engine::Transform>(camPos.GetTransform());
    data.Tutotial = engine::Ref<engine::GameObject>(tutorial);
    return engine::Ref<engine::GameObject>(root);
  }

  // Declared first and so destroyed last: the raw pointers below refer to objects in its world and
  // are valid only while it lives.
  FrameworkWorld run_;
  std::vector<LevelShape> levels_;
  std::set<int> broken_;
  std::map<int, int> requests_;
  GameManager* game_ = nullptr;
  engine::GameObject* lancer_ = nullptr;
  engine::GameObject* touchArea_ = nullptr;
  // Shared with the GameManager, so the tests can read the colours it sets on the same materials.
  std::shared_ptr<render::Material> slab_, cube_;
  std::vector<std::shared_ptr<render::Material>> hint_;
};

TEST(GameManager, PlaysTheStoredLevelAndPlacesTheLancerOnItsSpawnPoint) {
  // Three levels are numbered 0 to 2, so the stored 2 is the last one that can be played directly.
  GameScene scene("", 2, std::vector<LevelShape>(3));
  scene.game_->IntializeData();
  EXPECT_EQ(scene.game_->CurrentLevelNo(), 2);
  ASSERT_TRUE(scene.game_->CurrentLevelData.Get());
  EXPECT_EQ(scene.game_->CurrentLevel->Name(), "Level_2");
  EXPECT_TRUE(scene.lancer_->ActiveSelf());
  EXPECT_EQ(scene.lancer_->GetTransform().Position(), glm::vec3(1, -7, -4.17f));
  // The level starts on the next frame: the spawn point is hidden.
  scene.run_.World().StepFrame(1.0 / 60);
  EXPECT_FALSE(scene.game_->CurrentLevelData->SpawnPos->GetGameObject().ActiveSelf());
}

TEST(GameManager, BeyondTheLastLevelDrawsAnyLevelButTheFirst) {
  // Seven lies beyond the four levels, so a random one is drawn. Forty fixed seeds make the run
  // repeatable and give each of 1, 2 and 3 ample chance to turn up; a 0 or a 4 in the set would
  // fail the comparison.
  std::set<int> seen;
  for (int attempt = 0; attempt < 40; ++attempt) {
    GameScene scene("", 7, std::vector<LevelShape>(4));
    // The seed has to be set before ChooseLevel draws from the world's generator.
    scene.run_.World().GetRandom().SetSeed(static_cast<std::uint64_t>(attempt));
    seen.insert(scene.game_->ChooseLevel(7));
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

  // With a single level there is nothing left to draw once the first is excluded, so the answer
  // has to be 0.
  GameScene single("", 5, std::vector<LevelShape>(1));
  EXPECT_EQ(single.game_->ChooseLevel(5), 0);
}

TEST(GameManager, AnUnreadableLevelIsReportedAndTheFirstLevelPlaysInstead) {
  // Only the stored level 2 is broken, so the fallback to level 0 can succeed.
  GameScene scene("", 2, std::vector<LevelShape>(3), {2});
  scene.game_->IntializeData();
  EXPECT_TRUE(scene.run_.Log().Contains(log::Level::kError, "Level Prefab not found in Resources/Levels!"));
  // The source's own message is logged as well as the general one, so the cause is not lost.
  EXPECT_TRUE(scene.run_.Log().Contains(log::Level::kError, "unreadable"));
  // The level number follows the fallback and no longer reports the stored 2.
  EXPECT_EQ(scene.game_->CurrentLevelNo(), 0);
  EXPECT_EQ(scene.game_->CurrentLevel->Name(), "Level_0");
  EXPECT_TRUE(scene.lancer_->ActiveSelf());
}

TEST(GameManager, WithNoLevelAtAllNothingIsPlaced) {
  // The first level is broken too, so the fallback fails as well. The call must return with no
  // current level and the lancer still hidden.
  GameScene scene("", 0, std::vector<LevelShape>(2), {0, 1});
  scene.game_->IntializeData();
  EXPECT_FALSE(scene.game_->CurrentLevel.Get());
  EXPECT_FALSE(scene.lancer_->ActiveSelf());
}

TEST(GameManager, ThemedLookShowsTheLevelsBackgroundAndScalesThatOne) {
  // The last flag asks for the background scale change, and Green corresponds to the background at
  // index 2.
  GameScene scene("Blue", 0, {LevelShape{BgChange::Green, false, true}});
  scene.game_->IntializeData();
  EXPECT_FALSE(scene.game_->AllBg[0]->ActiveSelf());
  EXPECT_TRUE(scene.game_->AllBg[2]->ActiveSelf());
  // The reference has to move to the shown background before scaling; otherwise the scale would
  // land on the hidden first one, which is checked below to have kept its scale of 1.
  EXPECT_EQ(scene.game_->envBg.Get(), &scene.game_->AllBg[2]->GetTransform());
  // Colours compare exactly, so the numbers are byte values divided by 255 at float precision:
  // 0.22745098 is 58/255.
  EXPECT_EQ(scene.slab_->GetColor(), render::Color(0.22745098f, 0.6784314f, 0.64705884f, 1));
  EXPECT_EQ(scene.game_->AllBg[2]->GetTransform().LocalScale(), glm::vec3(1.5f, 1.5f, 1));
  EXPECT_EQ(scene.game_->AllBg[0]->GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_EQ(scene.game_->cam->Position(), glm::vec3(0, 2, -30));
  EXPECT_EQ(scene.cube_->GetColor(), render::Color(1, 0.94509804f, 0.09803922f, 0.78431374f));
  EXPECT_EQ(scene.hint_[1]->GetColor(), render::Color(1, 1, 1, 0.39215687f));
}

TEST(GameManager, NeutralLookKeepsOneBackgroundAndTheNeutralColours) {
  // The level still asks for Green, yet without the exact theme name its wish is ignored and
  // background 0 stays.
  GameScene scene("blue", 0, {LevelShape{BgChange::Green}});  // the comparison is case-sensitive
  scene.game_->IntializeData();
  EXPECT_TRUE(scene.game_->AllBg[0]->ActiveSelf());
  EXPECT_FALSE(scene.game_->AllBg[2]->ActiveSelf());
  EXPECT_EQ(scene.slab_->GetColor(), render::Color(0.7372549f, 0.78039217f, 0.8392157f, 1));
  EXPECT_EQ(scene.cube_->GetColor(), render::Color(0.44313726f, 0.6862745f, 0.9843137f, 0.78431374f));
  EXPECT_EQ(scene.hint_[0]->GetColor(), render::Color(0, 0.47843137f, 0.8f, 0.5019608f));
}

TEST(GameManager, ATutorialLevelHidesTheTouchAreaForOneAndAHalfSeconds) {
  GameScene scene("", 0, {LevelShape{BgChange::White, true}});
  bool marked = false;
  // The hook is set before the level is initialised, as that is when it is called.
  scene.game_->markLancerTutorial = [&marked] { marked = true; };
  scene.game_->IntializeData();
  EXPECT_TRUE(marked);
  EXPECT_TRUE(scene.game_->CurrentLevelData->Tutotial->ActiveSelf());
  EXPECT_FALSE(scene.touchArea_->ActiveSelf());
  // The two waits bracket the limit: at 1.45 seconds the area is still hidden, at 1.55 it is back.
  // The margin of 0.05 on each side leaves room for whole frames.
  scene.run_.Run(1.45);
  EXPECT_FALSE(scene.touchArea_->ActiveSelf());
  scene.run_.Run(0.1);
  EXPECT_TRUE(scene.touchArea_->ActiveSelf());
}

TEST(GameManager, TheFingerFollowsTheTouchAreasEventsAndTheCounterDecides) {
  GameScene scene("", 0, std::vector<LevelShape>(1));
  // The finger events work before a level has been loaded; only the counter checks below need one.
  scene.game_->OnPointerDownEvent();
  EXPECT_TRUE(scene.game_->OnFingerStatus);
  scene.game_->OnPointerUpEvent();
  EXPECT_FALSE(scene.game_->OnFingerStatus);
  scene.game_->IntializeData();
  scene.game_->CurrentLevelData->EnemyCounter = 2;
  // The order of these four calls matters. Starting from 2, both checks first answer false and
  // then, with nothing else written in between, both answer true. The checks therefore change
  // state as they go and cannot be repeated as harmless queries.
  EXPECT_FALSE(scene.game_->CheckLastEnemy());
  EXPECT_FALSE(scene.game_->CheckLastEnemyForPlayer());
  EXPECT_TRUE(scene.game_->CheckLastEnemy());
  EXPECT_TRUE(scene.game_->CheckLastEnemyForPlayer());
}

}  // namespace
}  // namespace lancer::game_core
