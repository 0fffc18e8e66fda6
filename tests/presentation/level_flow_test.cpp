// One level's life in the gameplay scene: start, win, loss, restart, and the reload that follows.

#include <gtest/gtest.h>

#include "ads/framework_world.h"
#include "game_core/data_manager.h"
#include "game_core/game_feedback.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "presentation/camera_zoom_and_focus.h"
#include "presentation/loading_screen_manager.h"
#include "presentation/slow_mo_effect.h"
#include "presentation/ui_manager.h"

namespace lancer::presentation {
namespace {

using testing::FrameworkWorld;

// Names the scene both when it is registered and when it is loaded; the two must match.
constexpr const char* kScene = "Final Gameplay";
constexpr glm::vec3 kMovedParticles{1, 2, 3};
constexpr const char* kProfile =
    R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";

// The gameplay scene's level flow over three levels made by code.
void BuildFlowScene(engine::World& world) {
  // Runs again on every load of the scene, so a reload starts from new objects in these initial
  // states. Only what was marked to survive loads carries over.
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag(render::Camera::kMainCameraTag);
  auto& camera = cameraObject.AddComponent<render::Camera>();
  engine::GameObject& effects = world.CreateObject("Effects");
  auto& slowMo = effects.AddComponent<SlowMoEffect>();
  auto& zoom = effects.AddComponent<CameraZoomAndFocus>();
  zoom.mainCamera = engine::Ref<render::Camera>(camera);
  auto& label = world.CreateObject("LevelText").AddComponent<render::Text>();
  auto& restart = world.CreateObject("RestartBtn").AddComponent<ui::Button>();
  // Starts disabled so that the first test can see the level flow enable it about a second into
  // the level.
  restart.interactable = false;
  engine::GameObject& fail = world.CreateObject("GameFailScreen");
  // The screens, particles and tutorials start hidden, so one found active later was switched on
  // by the code under test.
  fail.SetActive(false);
  engine::GameObject& complete = world.CreateObject("CompleteParticle");
  complete.SetActive(false);
  engine::GameObject& tutorial = world.CreateObject("Tutorail");
  tutorial.SetActive(false);
  engine::GameObject& hint = world.CreateObject("Lancer_Tutorial");
  hint.SetActive(false);
  engine::GameObject& loadingScreen = world.CreateObject("LoadingScreen");
  loadingScreen.SetActive(false);
  auto& loading = world.CreateObject("LoadingScreenManager").AddComponent<LoadingScreenManager>();
  loading.loadingScreen = engine::Ref<engine::GameObject>(loadingScreen);
  engine::GameObject& lancer = world.CreateObject("Lancer");
  lancer.SetActive(false);

  world.Instantiate(engine::Template{
      "GameManager", [&](engine::GameObject& object) {
        auto& game = object.AddComponent<game_core::GameManager>();
        // Level indexes run from 0 to 2, so index 2, the one with the camera move, is the last.
        game.totalLevels = 3;
        game.playerArrow = engine::Ref<engine::Transform>(lancer.GetTransform());
        // GameManager keeps this function for later calls. It captures nothing and builds into the
        // world it is handed, so it does not depend on the locals of BuildFlowScene.
        game.levelSource = [](engine::World& target, int index) -> Result<engine::Ref<engine::GameObject>> {
          engine::GameObject& root = target.CreateObject("Level_" + std::to_string(index));
          auto& data = root.AddComponent<game_core::LevelData>();
          data.EnemyCounter = 1;
          // The third level moves the camera and the complete screen's particles with it.
          if (index == 2) {
            // The flag and the transform go together, as do the particle flag and position below:
            // each flag is set along with the value it refers to.
            data.isBgScaleChange = true;
            data.camPos = engine::Ref<engine::Transform>(
                target.CreateObject("CamPos", &root.GetTransform()).GetTransform());
            data.isChangeComParticlePos = true;
            data.CompleteParticlePostion = kMovedParticles;
          }
          return engine::Ref<engine::GameObject>(root);
        };
        // Sits on the same object as GameManager and gets every reference here, inside the
        // template's function, from the objects made above.
        auto& ui = object.AddComponent<UIManager>();
        ui.GameMangerScript = engine::Ref<game_core::GameManager>(game);
        ui.LevelText = engine::Ref<render::Text>(label);
        ui.RestartBtn = engine::Ref<ui::Button>(restart);
        ui.GameFailScreen = engine::Ref<engine::GameObject>(fail);
        ui.CompleteParticle = engine::Ref<engine::GameObject>(complete);
        ui.Tutorail = engine::Ref<engine::GameObject>(tutorial);
        ui.Lancer_Tutorial = engine::Ref<engine::GameObject>(hint);
        ui._LoadingScreenManager = engine::Ref<LoadingScreenManager>(loading);
        ui._SlowMoEffect = engine::Ref<SlowMoEffect>(slowMo);
        ui._CameraZoomAndFocus = engine::Ref<CameraZoomAndFocus>(zoom);
      }});
}

class LevelFlow : public ::testing::Test {
 protected:
  // storedLevel counts from 0 while the label counts from 1: Launch(2) shows "LVL 3" and loads
  // "Level_2".
  void Launch(int storedLevel) {
    engine::World& world = run_.World();
    engine::GameObject& data = world.CreateObject("DataManager");
    data.AddComponent<game_core::DataManager>().CurrentLevelNoGetSet(storedLevel);
    // The stored level has to outlive scene loads. Without this the reload after a win would take
    // DataManager along, and with it the level just stored.
    world.DontDestroyOnLoad(data);
    world.RegisterScene(kScene, [this](engine::World& target) {
      // Counts every building of the scene, the first load included, so loads_ is 1 after Launch
      // and 2 after one reload.
      ++loads_;
      BuildFlowScene(target);
    });
    run_.Run(1.5);  // the framework's start-up applied
    world.LoadScene(kScene);
    run_.Run(0.1);
  }
  // Looked up at every call because a reload makes a new UIManager; a reference kept from before
  // the reload would dangle.
  UIManager& Ui() { return *UIManager::Instance.Get(); }
  game_core::DataManager& Data() { return *game_core::DataManager::Instance.Get(); }
  std::string Label() { return run_.World().Find("LevelText")->GetComponent<render::Text>()->text; }
  // Goes through the world's whole object list and takes the first match. False means either
  // inactive or not there, so a mistyped name would pass an EXPECT_FALSE.
  bool Active(const char* name) {
    for (engine::GameObject* object : run_.World().Objects())
      if (object->Name() == name) return object->ActiveSelf();
    return false;
  }
  int Records(const char* service, const char* kind) {
    return static_cast<int>(run_.Services().Recorder().Find(service, kind).size());
  }

  // The hub's report of each direct MAX interstitial it asked for.
  int DirectMaxInterstitials() {
    // Looks for the marker in each report's serialized fields, wherever in them it stands. The
    // count covers the whole run, so callers compare totals.
    int count = 0;
    for (const auto& record : run_.Services().Recorder().Find("appmetrica", "report-event"))
      count += record.fields.dump().find("_Max_Direct_Interstitial") != std::string::npos;
    return count;
  }

  FrameworkWorld run_{kProfile};
  int loads_ = 0;
};

// The same level appears as index 2 in the object's name and as number 3 in both the label and the
// hub. The restart button is still disabled 0.1 s after the load and enabled at 1.1 s.
TEST_F(LevelFlow, StartShowsTheLevelNumberLoadsTheLevelAndRequestsTheBanner) {
  Launch(2);
  EXPECT_EQ(Label(), "LVL 3");
  EXPECT_EQ(game_core::GameManager::Instance->CurrentLevel->Name(), "Level_2");
  EXPECT_FALSE(Active("Tutorail"));
  EXPECT_EQ(run_.Hub().Banner_PlacementName, "GamePlay_Banner");
  EXPECT_EQ(run_.Hub().User_Current_Level(), 3);
  EXPECT_FALSE(run_.World().Find("RestartBtn")->GetComponent<ui::Button>()->interactable);
  run_.Run(1.0);
  EXPECT_TRUE(run_.World().Find("RestartBtn")->GetComponent<ui::Button>()->interactable);
}

TEST_F(LevelFlow, ALevelThatMovesTheCameraMovesTheCompleteParticlesWhenItAsks) {
  Launch(2);
  // The particles are still inactive here, as no win has happened, so the lookup asks for inactive
  // objects too.
  const engine::GameObject* particles = run_.World().FindByName("CompleteParticle", true);
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->GetTransform().Position(), kMovedParticles);
}

TEST_F(LevelFlow, TheFirstLevelShowsItsTutorialUntilThePlayAreaIsTouched) {
  Launch(0);
  EXPECT_EQ(Label(), "LVL 1");
  EXPECT_TRUE(Active("Tutorail"));
  EXPECT_TRUE(Active("Lancer_Tutorial"));
  EXPECT_TRUE(Ui().turorialOn);
  // The touch arrives through the world's feedback interface, not by a call on UIManager, so this
  // also checks that the screens are registered there.
  game_core::GameFeedback::Of(run_.World()).Screens()->PlayAreaTouched();
  EXPECT_FALSE(Active("Tutorail"));
  EXPECT_FALSE(Active("Lancer_Tutorial"));
  EXPECT_FALSE(Ui().turorialOn);
}

TEST_F(LevelFlow, AWinStoresTheNextLevelInSlowMotionThenReloadsIntoIt) {
  Launch(1);
  engine::Transform& focus = run_.World().CreateObject("Brain").GetTransform();
  // The transform is what the camera focuses on. Slow motion begins within this call, before any
  // time has passed.
  Ui().LastEnemyDead(&focus);
  EXPECT_FLOAT_EQ(run_.World().GetTime().TimeScale(), 0.2f);
  // 0.5 s of game time: 0.4 s inside the 2 s of slow motion, 0.1 s after it.
  run_.Run(2.05);
  // At 2.05 s game time stands at 0.4 + 0.05 = 0.45 s, just short of the half second; 0.1 s later
  // it is 0.55 s. The level is stored together with the screen, not at the moment of the win.
  EXPECT_FALSE(Active("CompleteParticle"));
  EXPECT_EQ(Data().currentLevelNo, 1);
  run_.Run(0.1);
  EXPECT_TRUE(Active("CompleteParticle"));
  EXPECT_EQ(Data().currentLevelNo, 2);
  EXPECT_EQ(loads_, 1);
  run_.Run(1.05);
  // The reload follows about one second after the complete screen and picks up the new index: 2,
  // shown as "LVL 3".
  EXPECT_EQ(loads_, 2);
  EXPECT_EQ(Label(), "LVL 3");
  EXPECT_FLOAT_EQ(run_.World().GetTime().TimeScale(), 1);
}

TEST_F(LevelFlow, ALossShowsTheFailScreenAndReplaysTheSameLevel) {
  Launch(1);
  engine::Transform& focus = run_.World().CreateObject("Lancer body").GetTransform();
  Ui().PlayerDead(&focus);
  // A loss waits as long as a win: 2.15 s is just past the 2.1 s that half a second of game time
  // takes here.
  run_.Run(2.15);
  EXPECT_TRUE(Active("GameFailScreen"));
  EXPECT_EQ(Data().currentLevelNo, 1);
  run_.Run(1.05);
  EXPECT_EQ(loads_, 2);
  EXPECT_EQ(Label(), "LVL 2");
  // The reloaded scene has a new fail screen, which starts hidden.
  EXPECT_FALSE(Active("GameFailScreen"));
}

// The running totals 0, 1, 1, 2 mean that presses two and four show the ad. Each press meets a new
// UIManager, so the count of restarts has to outlive the scene.
TEST_F(LevelFlow, EverySecondRestartShowsTheRestartInterstitial) {
  Launch(1);
  std::vector<int> directInterstitials;
  for (int press = 0; press < 4; ++press) {
    Ui().Restart();
    // Read before time runs on, so the interstitial has to be requested within Restart itself.
    directInterstitials.push_back(DirectMaxInterstitials());
    EXPECT_TRUE(Active("LoadingScreen"));
    run_.Run(2.3);  // the loading screen's two seconds, then the reload
    // The launch was load 1, so press 0 leads to load 2.
    EXPECT_EQ(loads_, press + 2);
  }
  EXPECT_EQ(directInterstitials, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(LevelFlow, SetCamZoomValueMakesTheFinalZoomCloser) {
  Launch(1);
  Ui().SetCamZoomValue();
  auto* zoom = run_.World().Find("Effects")->GetComponent<CameraZoomAndFocus>();
  // A smaller field of view is a closer zoom. The low intensity goes with it: the camera turns
  // only a tenth of the way to its target.
  EXPECT_FLOAT_EQ(zoom->zoomInFOV, 50);
  EXPECT_FLOAT_EQ(zoom->focusIntensity, 0.1f);
}

}  // namespace
}  // namespace lancer::presentation
