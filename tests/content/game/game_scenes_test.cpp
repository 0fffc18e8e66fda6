// The app's two scenes over the shipped levels: the splash hands over to the gameplay scene, which
// loads the stored level with its walls, theme and flow.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "content/game_scenes.h"
#include "content/levels/level_kinds.h"
#include "game_core/data_manager.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "presentation/ui_manager.h"
#include "support/temp_dir.h"

namespace lancer::content {
namespace {

// A level of walls only: a box with the spawn point on its floor.
constexpr const char* kWallLevel = R"({
  "EnemyCounter": 1,
  "bgChange": "Blue",
  "isTutorial": true,
  "objects": [
    {"kind": "spawn", "x": 0, "y": -7.5},
    {"kind": "tutorial", "x": 0, "y": -3},
    {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]},
    {"kind": "wall", "x": 0, "y": 10, "size": [10, 1]},
    {"kind": "mirror", "x": -5.5, "y": 0.5, "size": [1, 20]},
    {"kind": "metal", "x": 5.5, "y": 0.5, "size": [1, 20]}
  ]
})";

// Fills `folder` with Level_0.json up to Level_(count - 1).json, all the same walls-only level, so
// the count is also what `totalLevels` should report. The tests call it before building the App. A
// test that needs one special level writes over that file afterwards. Each stream is a temporary,
// so its file is flushed and closed before the next one opens.
void WriteLevels(const std::filesystem::path& folder, int count) {
  for (int level = 0; level < count; ++level)
    std::ofstream(folder / ("Level_" + std::to_string(level) + ".json")) << kWallLevel;
}

constexpr const char* kProfile =
    R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";

// The shipped app, started by loading the splash as the app does.
class App {
 public:
  // Registration has to come before LoadScene, which picks the splash by its name. Only the load
  // is started here: a test must still call Run to get past the splash. Without a folder the
  // shipped levels are played.
  explicit App(const std::filesystem::path& levels = {}) {
    engine::World& world = run_.World();
    GameSceneOptions options;
    options.levelsFolder = levels;
    RegisterGameScenes(world, options);
    world.LoadScene(kSplashScene);
  }
  engine::World& World() { return run_.World(); }
  testing::FrameworkWorld& Run() { return run_; }
  // Looked up anew on each call, so a test asserts it after running the world and before reading a
  // level from it.
  game_core::GameManager* Game() { return game_core::GameManager::Instance.Get(); }

 private:
  testing::FrameworkWorld run_{kProfile};
};

// Brackets the handover: after 1 s the splash is still up, after 2 s the gameplay scene is. The
// other tests rely on this window when they choose how long to run.
TEST(GameScenes, TheSplashLoadsTheGameplaySceneWithTheFirstLevel) {
  testing::TempDir levels;
  WriteLevels(levels.Path(), 3);
  App app(levels.Path());
  app.Run().Run(1.0);
  EXPECT_EQ(app.World().ActiveSceneName(), kSplashScene);
  app.Run().Run(1.0);
  ASSERT_EQ(app.World().ActiveSceneName(), kGameplayScene);
  ASSERT_TRUE(app.Game());
  ASSERT_TRUE(app.Game()->CurrentLevel.Get()) << "no level was loaded";
  EXPECT_EQ(app.Game()->CurrentLevelNo(), 0);
  EXPECT_EQ(app.Game()->totalLevels, 3);
  // The label counts from one while the level number counts from zero, so level 0 reads "LVL 1".
  EXPECT_EQ(app.World().Find("LevelText")->GetComponent<render::Text>()->text, "LVL 1");
  // The first level teaches: the overlay shows and the lancer stands on the spawn point.
  EXPECT_TRUE(presentation::UIManager::Instance->turorialOn);
  EXPECT_TRUE(app.World().Find("PlayerArrow"));
  int walls = 0;
  // Adds 1 for each object with a box collider. The level has four such slabs (two walls, a
  // mirror, a metal), and the check is a lower bound because other objects may carry boxes too.
  for (engine::GameObject* object : app.World().Objects())
    walls += object->GetComponent<physics::BoxCollider>() != nullptr;
  EXPECT_GE(walls, 4);
}

TEST(GameScenes, EveryShippedLevelLoadsWithoutAnError) {
  App app;
  app.Run().Run(2.0);
  ASSERT_TRUE(app.Game());
  const int total = app.Game()->totalLevels;
  for (int level = 0; level < total; ++level) {
    // The number is set before the scene is loaded, because the gameplay scene takes its level
    // from the data manager while starting.
    game_core::DataManager::Instance->CurrentLevelNoGetSet(level);
    app.World().LoadScene(kGameplayScene);
    app.Run().Run(0.2);
    ASSERT_TRUE(app.Game()->CurrentLevel.Get()) << "level " << level;
    // A level that fails to load falls back to level 0, so this catches a failure at any higher
    // number. A failure of level 0 itself shows only in the log check after the loop.
    EXPECT_EQ(app.Game()->CurrentLevelNo(), level);
  }
  EXPECT_FALSE(app.Run().Log().Contains(log::Level::kError, "Level Prefab not found"));
}

TEST(GameScenes, ABrokenLevelFileFallsBackToTheFirstLevel) {
  testing::TempDir levels;
  WriteLevels(levels.Path(), 2);
  { std::ofstream(levels.Path() / "Level_1.json") << R"({"EnemyCounter": 1, "objects": [{"kind": "wal"}]})"; }
  App app(levels.Path());
  app.Run().Run(0.5);
  // Changed at 0.5 s, while the splash is still up, so that the first gameplay load already asks
  // for level 1. The further 1.6 s bring the total to 2.1 s, past the handover.
  game_core::DataManager::Instance->CurrentLevelNoGetSet(1);
  app.Run().Run(1.6);
  ASSERT_TRUE(app.Game() && app.Game()->CurrentLevel.Get());
  EXPECT_EQ(app.Game()->CurrentLevelNo(), 0);
  EXPECT_TRUE(app.Run().Log().Contains(log::Level::kError, "Level Prefab not found in Resources/Levels!"));
  // The log must also name the unknown kind, so that whoever edits the level can find the bad
  // entry.
  EXPECT_TRUE(app.Run().Log().Contains(log::Level::kError, "wal"));
}

// One entry of every kind of the table, each reference set to an entry of a kind it accepts.
std::string EveryKindLevel() {
  nlohmann::json objects = nlohmann::json::array();
  float x = -4;
  for (const KindRow& kind : Kinds()) {
    // Each entry's id is its own kind name. That is what lets a reference below be filled in with
    // a kind name alone, whichever order the table lists the two in.
    nlohmann::json entry = {{"kind", kind.kind}, {"id", kind.kind}, {"x", x}, {"y", 4}};
    x += 0.25f;
    for (const KeyRow& key : kind.keys) {
      // Optional references stay unset. A required one takes the first kind it accepts, so the
      // table must list at least one for it.
      if (key.type == ValueType::kRef && key.required) entry[std::string(key.key)] = key.refKinds.front();
    }
    objects.push_back(entry);
  }
  return nlohmann::json{{"EnemyCounter", 1}, {"objects", objects}}.dump();
}

TEST(GameScenes, ALevelWithEveryKindOfTheTableIsPlayed) {
  testing::TempDir levels;
  WriteLevels(levels.Path(), 1);
  { std::ofstream(levels.Path() / "Level_1.json") << EveryKindLevel(); }
  App app(levels.Path());
  app.Run().Run(0.5);
  game_core::DataManager::Instance->CurrentLevelNoGetSet(1);
  app.Run().Run(1.6);
  ASSERT_TRUE(app.Game() && app.Game()->CurrentLevel.Get());
  // Level 0 is the plain walls level, so a number of 1 shows that the full level was really played
  // and not replaced by the fallback.
  EXPECT_EQ(app.Game()->CurrentLevelNo(), 1);
  EXPECT_FALSE(app.Run().Log().Contains(log::Level::kError, "Level Prefab not found"));
}

TEST(GameScenes, TheFailAndSettingsPanelsAnimateInOnRealTimeDuringTheSlowMotion) {
  testing::TempDir levels;
  WriteLevels(levels.Path(), 1);
  App app(levels.Path());
  app.Run().Run(2.5);
  ASSERT_EQ(app.World().ActiveSceneName(), kGameplayScene);
  // Inactive until shown, so searched by hand.
  auto named = [&](const std::string& name) -> engine::GameObject* {
    for (engine::GameObject* object : app.World().Objects()) {
      if (object->Name() == name) return object;
    }
    return nullptr;
  };
  for (const char* name : {"GameFailScreen", "SettingPanel"}) {
    SCOPED_TRACE(name);
    engine::GameObject* panel = named(name);
    ASSERT_TRUE(panel);
    // The panel's resting opacity, read before it is shown: the fade must start below this value
    // and end on it.
    const float dim = panel->GetComponent<render::Image>()->color.a;
    app.World().GetTime().SetTimeScale(0.1f);  // as in the slow motion of a death
    panel->SetActive(true);
    app.Run().Run(0.05);
    EXPECT_LT(panel->GetComponent<render::Image>()->color.a, dim);
    // With the 0.05 s above this makes 0.65 s of real time, but only 0.065 s at the 0.1 time
    // scale. A fade driven by scaled time would still be far from its end.
    app.Run().Run(0.6);
    EXPECT_FLOAT_EQ(panel->GetComponent<render::Image>()->color.a, dim);
    panel->SetActive(false);
    app.World().GetTime().SetTimeScale(1);
  }
  ASSERT_TRUE(named("Fail Text"));
  EXPECT_FLOAT_EQ(named("Fail Text")->GetTransform().LocalScale().x, 1);
}

TEST(GameScenes, TheSettingsPanelsDirectAimSwitchIsKeptInTheStoreAndFitsBesideTheOthers) {
  testing::TempDir levels;
  WriteLevels(levels.Path(), 1);
  App app(levels.Path());
  app.Run().Run(2.5);
  engine::GameObject* panel = app.World().FindByName("SettingPanel", true);
  engine::GameObject* button = app.World().FindByName("Direct Aim Button", true);
  engine::GameObject* label = app.World().FindByName("Direct Aim Label", true);
  ASSERT_TRUE(panel && button && label);
  panel->SetActive(true);  // as the settings button opens it
  store::PrefsStore& prefs = app.World().Prefs();
  EXPECT_FALSE(prefs.HasKey(lancers::kDirectAimKey));
  EXPECT_EQ(label->GetComponent<render::Text>()->text, "DIRECT AIM: OFF");
  button->GetComponent<ui::Button>()->Click();
  // The fallback passed to GetInt is the opposite of the expected value, here and after the second
  // click, so a key that was never written fails the check.
  EXPECT_EQ(prefs.GetInt(lancers::kDirectAimKey, 0), 1);
  EXPECT_EQ(label->GetComponent<render::Text>()->text, "DIRECT AIM: ON");
  button->GetComponent<ui::Button>()->Click();
  EXPECT_EQ(prefs.GetInt(lancers::kDirectAimKey, 1), 0);
  EXPECT_EQ(label->GetComponent<render::Text>()->text, "DIRECT AIM: OFF");

  // The panel's elements on the portrait reference screen (a 540 x 960 window scales it by half): each
  // inside it, none over another.
  const ui::Rect screen{{0, 0}, {1080, 1920}};
  std::vector<std::pair<std::string, ui::Rect>> placed;
  for (const engine::Transform* child : panel->GetTransform().Children()) {
    if (const auto* rect = child->GetGameObject().GetComponent<ui::RectTransform>())
      placed.emplace_back(child->GetGameObject().Name(), rect->Layout(screen));
  }
  // Keeps the overlap loops from passing merely because few or no elements were found.
  ASSERT_GE(placed.size(), 6u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const auto& [name, r] = placed[i];
    EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.Max())) << name;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const ui::Rect& o = placed[j].second;
      // Two rectangles are apart when one ends before the other begins on either axis. Shared
      // edges count as apart: one ending at x = 500 and another starting at 500 do not overlap.
      const bool apart =
          r.Max().x <= o.min.x || o.Max().x <= r.min.x || r.Max().y <= o.min.y || o.Max().y <= r.min.y;
      EXPECT_TRUE(apart) << name << " overlaps " << placed[j].first;
    }
  }
}

TEST(GameScenes, ADuelLevelSwitchesItsComputerLancerOnHalfASecondInAndItFires) {
  testing::TempDir levels;
  std::ofstream(levels.Path() / "Level_0.json") << R"({"EnemyCounter": 1, "objects": [
    {"kind": "spawn", "x": 0, "y": -7.5},
    {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]},
    {"kind": "wall", "x": 0, "y": 10, "size": [10, 1]},
    {"kind": "ai_lancer", "id": "bot", "x": 2, "y": 8.5, "rotation": 180},
    {"kind": "duel_trigger", "x": 2, "y": 8.5, "ai": "bot"},
    {"kind": "multiplier", "x": 0, "y": 0, "size": [3, 0.4]}
  ]})";
  App app(levels.Path());
  while (app.World().ActiveSceneName() != kGameplayScene) app.Run().Run(0.05);
  app.Run().Run(0.1);  // the level is made 0.02 s after the screens start
  ASSERT_TRUE(app.Game()->CurrentLevel.Get());
  lancers::PlayerArrowController* bot = nullptr;
  // The search includes inactive objects, since the computer's lancer is still switched off at
  // this point.
  for (auto* lancer : app.World().FindObjectsByType<lancers::PlayerArrowController>(true)) {
    if (lancer->isAIObj) bot = lancer;
  }
  ASSERT_TRUE(bot);
  EXPECT_FALSE(bot->GetGameObject().ActiveInHierarchy());
  // Together with the 0.1 s above, at least 0.8 s of the scene have passed, beyond the half second
  // at which the lancer is switched on.
  app.Run().Run(0.7);
  EXPECT_TRUE(bot->GetGameObject().ActiveInHierarchy());
  bool fired = false;
  // Up to 120 steps of 0.05 s, so the bot has 6 s to fire. The flag is read after every step, and
  // the loop ends at the first launch seen.
  for (int step = 0; step < 120 && !fired; ++step) {
    app.Run().Run(0.05);
    fired = bot->isLaunched;
  }
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace lancer::content
