// The splash's progress and app-open step, and the restart's loading screen.

#include <gtest/gtest.h>

#include "ads/framework_world.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "presentation/loading_screen_manager.h"
#include "presentation/progress_bar.h"
#include "presentation/splash.h"
#include "support/temp_dir.h"

namespace lancer::presentation {
namespace {

using testing::FrameworkWorld;

constexpr const char* kProfile = R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";

struct Launch {
  explicit Launch(const std::filesystem::path& dataDir) : run(kProfile, dataDir) {
    // The builder leaves an object named Gameplay, so a test can tell from Find whether the scene
    // has been loaded.
    run.World().RegisterScene(Splash::kGameplayScene, [](engine::World& world) { world.CreateObject("Gameplay"); });
    engine::GameObject& object = run.World().CreateObject("Splash");
    bar = &run.World().CreateObject("Bar").AddComponent<render::Image>();
    label = &run.World().CreateObject("Label").AddComponent<render::Text>();
    splash = &object.AddComponent<Splash>();
    splash->loadingBar = engine::Ref<render::Image>(*bar);
    splash->loadingText = engine::Ref<render::Text>(*label);
  }
  // Reads the placement name held by the hub: it shows that the request was made, not that an ad
  // appeared.
  bool AppOpenRequested() { return run.Hub().AppOpen_PlacementName == "PrivacyPolicy_AppOpen_Ad"; }

  FrameworkWorld run;
  render::Image* bar = nullptr;
  render::Text* label = nullptr;
  Splash* splash = nullptr;
};

TEST(Splash, FirstLaunchShowsNoAppOpenLaterLaunchesAskAtOneSecond) {
  testing::TempDir dataDir;
  {
    // The inner scope ends the first launch before the second opens the same directory. The
    // directory outlives both and carries VeryFirstTime from one to the other.
    Launch first(dataDir.Path());
    first.run.Run(1.1);
    EXPECT_FALSE(first.AppOpenRequested());
    EXPECT_EQ(first.run.Prefs().GetInt("VeryFirstTime"), 1);
  }
  Launch second(dataDir.Path());
  // 0.95 s and then 0.95 + 0.1 = 1.05 s bracket the one-second mark.
  second.run.Run(0.95);
  EXPECT_FALSE(second.AppOpenRequested());
  second.run.Run(0.1);
  EXPECT_TRUE(second.AppOpenRequested());
}

TEST(Splash, FillsTheBarThenLoadsTheGameplayScene) {
  testing::TempDir dataDir;
  Launch launch(dataDir.Path());
  launch.run.Run(0.75);
  // Half of the 1.5 s fill has passed: 0.75 / 1.5 = 0.5.
  EXPECT_NEAR(launch.bar->fillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(launch.label->text.back(), '%');
  launch.run.Run(0.77);  // past 1.5 s: the bar stays just short of full, the label at 99 or 100
  EXPECT_LT(launch.bar->fillAmount(), 1);
  EXPECT_TRUE(launch.label->text == "99%" || launch.label->text == "100%") << launch.label->text;
  EXPECT_FALSE(launch.run.World().Find("Gameplay"));
  // The scene is still absent at 0.75 + 0.77 = 1.52 s and must be there at 1.67 s, so the load
  // comes shortly after the fill time.
  launch.run.Run(0.15);
  EXPECT_EQ(launch.run.World().ActiveSceneName(), Splash::kGameplayScene);
  EXPECT_TRUE(launch.run.World().Find("Gameplay"));
}

TEST(ProgressPercentText, RoundsHalvesToEven) {
  EXPECT_EQ(ProgressPercentText(0), "0%");
  // 12.5 is an exact tie and goes down to the even 12, where rounding halves up would give 13.
  // 13.5 and 99.5 go up to 14 and 100.
  EXPECT_EQ(ProgressPercentText(0.125f), "12%");
  EXPECT_EQ(ProgressPercentText(0.135f), "14%");
  EXPECT_EQ(ProgressPercentText(0.995f), "100%");
}

TEST(LoadingScreenManager, ShowsTheSquareBannerForTwoSecondsThenReloads) {
  FrameworkWorld run(kProfile);
  run.Run(1.5);
  int builds = 0;
  run.World().RegisterScene("Final Gameplay", [&builds](engine::World& world) {
    ++builds;
    world.CreateObject("Gameplay");
  });
  engine::GameObject& screen = run.World().CreateObject("LoadingScreen");
  auto& bar = screen.AddComponent<render::Image>();
  // Hidden at first, so that the ActiveSelf check below proves LoadScene turned it on.
  screen.SetActive(false);
  auto& manager = run.World().CreateObject("LoadingScreenManager").AddComponent<LoadingScreenManager>();
  manager.loadingScreen = engine::Ref<engine::GameObject>(screen);
  manager.loadingBar = engine::Ref<render::Image>(bar);  // no label: the bar still fills

  manager.LoadScene("Final Gameplay");
  EXPECT_TRUE(screen.ActiveSelf());
  EXPECT_EQ(run.Hub().SquareBanner_PlacementName, "LoadingScreen_SquareBanner");
  run.Run(1.0);
  EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.02f);
  // 2.2 s in all, past the two seconds. The count must be exactly 1: frames after the wait may not
  // load the scene again.
  run.Run(1.2);
  EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace lancer::presentation
