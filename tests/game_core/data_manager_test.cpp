/*
 * Checks which settings DataManager keeps, when they reach the disk, and how it behaves across
 * scene loads and restarts. An App stands for one run of the program: it opens the store, loads
 * the splash scene and steps a frame, after which the settings can be read. Building a second App
 * over the same file plays a restart. Opening another store on the file while an App lives shows
 * what has been flushed so far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game_core/data_manager.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "support/temp_dir.h"

namespace lancer::game_core {
namespace {

// One run of the app over a data folder: a store, a world, and the two scenes the settings live through.
class App {
 public:
  explicit App(const std::filesystem::path& file) : store_(store::PrefsStore::Open(file)) {
    // The store is attached before the splash scene creates the DataManager, so its settings are
    // at hand when the component starts.
    world_.SetPrefs(*store_);
    world_.RegisterScene("Splash",
                         [](engine::World& w) { w.CreateObject("DataManager").AddComponent<DataManager>(); });
    // The gameplay scene brings no DataManager of its own, so one found there has survived the
    // load.
    world_.RegisterScene("Final Gameplay", [](engine::World& w) { w.CreateObject("Level"); });
    world_.LoadScene("Splash");
    world_.StepFrame(1.0 / 60);
  }

  engine::World& World() { return world_; }
  // Goes through the static Instance and not through this world, so the tests keep only one App
  // alive at a time.
  DataManager& Settings() { return *DataManager::Instance.Get(); }

 private:
  // Members are destroyed in reverse order of declaration, so moving this below the world would
  // close the store while the world still refers to it.
  std::unique_ptr<store::PrefsStore> store_;  // outlives the world, as the process's store does
  engine::World world_;
};

class DataManagerTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.Path() / "prefs.sqlite"; }
  // What another process would find in the file right now.
  std::unique_ptr<store::PrefsStore> ReadFromDisk() const { return store::PrefsStore::Open(File()); }
  // Prepares the file as an earlier run would have left it. The store is flushed and closed before
  // returning, so the App opened next finds the values.
  void Seed(const std::function<void(store::PrefsStore&)>& write) {
    auto prefs = store::PrefsStore::Open(File());
    write(*prefs);
    prefs->Flush();
  }

  // GoogleTest builds a new fixture for each test, so each one starts in its own folder with no
  // settings file.
  testing::TempDir dir_;
};

TEST_F(DataManagerTest, FirstLaunchWritesOnlyTheVolumesAndDoesNotFlushThem) {
  // The optional lets the test end the run halfway and look at the file afterwards. References
  // taken from the app are dead after that reset.
  std::optional<App> app(std::in_place, File());
  DataManager& settings = app->Settings();
  EXPECT_EQ(settings.SoundGetSet(), -20.0f);
  EXPECT_EQ(settings.MusicGetSet(), -50.0f);
  EXPECT_EQ(settings.VibrateGetSet(), 1);
  EXPECT_EQ(settings.currentLevelNo, 0);
  EXPECT_FALSE(settings.RestartAdCeck);

  const store::PrefsStore& prefs = app->World().Prefs();
  EXPECT_TRUE(prefs.HasKey("Sound"));
  EXPECT_TRUE(prefs.HasKey("Music"));
  EXPECT_FALSE(prefs.HasKey("Vibrate"));
  EXPECT_FALSE(prefs.HasKey("CurrentLevelNo"));
  // The running store already has the key while the file does not, which shows that the first
  // launch left it unflushed.
  EXPECT_FALSE(ReadFromDisk()->HasKey("Sound"));

  // They reach the disk with the next flush, here the clean shutdown.
  app.reset();
  EXPECT_EQ(ReadFromDisk()->GetFloat("Sound"), -20.0f);
}

// A stored Sound alone is enough to skip the defaults: Music then reads 0, not -50, and no key is
// written for it.
TEST_F(DataManagerTest, SoundWithoutMusicIsNotAFirstRun) {
  Seed([](store::PrefsStore& prefs) { prefs.SetFloat("Sound", -3.0f); });
  App app(File());
  EXPECT_EQ(app.Settings().SoundGetSet(), -3.0f);
  EXPECT_EQ(app.Settings().MusicGetSet(), 0.0f);
  EXPECT_FALSE(app.World().Prefs().HasKey("Music"));
}

// One setting to try: how to change it, how a DataManager shows the change, and how the stored
// file shows it. The lambdas capture nothing, so they convert to plain function pointers. The key
// also serves as the test's name.
struct SetterCase {
  const char* key;
  void (*set)(DataManager&);
  bool (*check)(const DataManager&);
  bool (*stored)(const store::PrefsStore&);
  friend void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.key; }
};

class DataManagerSetter : public DataManagerTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(DataManagerSetter, WritesFlushesAndSurvivesARestart) {
  {
    App app(File());
    GetParam().set(app.Settings());
    EXPECT_TRUE(GetParam().check(app.Settings()));
    // Read while the app is still running, so the flush at shutdown cannot be what wrote the
    // value.
    EXPECT_TRUE(GetParam().stored(*ReadFromDisk())) << "not flushed at once";
  }
  App again(File());
  EXPECT_TRUE(GetParam().check(again.Settings()));
}

// Each value differs from the one a fresh start gives, so a setter that did nothing would fail.
// For Vibrate the lookup falls back to 1, so a missing key cannot pass for the stored 0.
INSTANTIATE_TEST_SUITE_P(
    Properties, DataManagerSetter,
    ::testing::Values(SetterCase{"Sound", [](DataManager& d) { d.SoundGetSet(-7.5f); },
                                 [](const DataManager& d) { return d.SoundGetSet() == -7.5f; },
                                 [](const store::PrefsStore& p) { return p.GetFloat("Sound") == -7.5f; }},
                      SetterCase{"Music", [](DataManager& d) { d.MusicGetSet(-80.0f); },
                                 [](const DataManager& d) { return d.MusicGetSet() == -80.0f; },
                                 [](const store::PrefsStore& p) { return p.GetFloat("Music") == -80.0f; }},
                      SetterCase{"CurrentLevelNo", [](DataManager& d) { d.CurrentLevelNoGetSet(5); },
                                 [](const DataManager& d) {
                                   return d.currentLevelNo == 5 && d.CurrentLevelNoGetSet() == 5;
                                 },
                                 [](const store::PrefsStore& p) { return p.GetInt("CurrentLevelNo") == 5; }},
                      SetterCase{"Vibrate", [](DataManager& d) { d.VibrateGetSet(0); },
                                 [](const DataManager& d) { return d.VibrateGetSet() == 0; },
                                 [](const store::PrefsStore& p) { return p.GetInt("Vibrate", 1) == 0; }}),
    [](const auto& test) { return std::string(test.param.key); });

TEST_F(DataManagerTest, RestartAdCeckSurvivesSceneLoadsButNotAppRestarts) {
  {
    App app(File());
    app.Settings().RestartAdCeck = true;
    // Covers a change of scene, a reload of the same scene, and a return to the splash scene,
    // which creates another DataManager.
    for (const char* scene : {"Final Gameplay", "Final Gameplay", "Splash"}) {
      app.World().LoadScene(scene);
      app.World().StepFrame(1.0 / 60);
    }
    EXPECT_TRUE(app.Settings().RestartAdCeck);
  }
  App again(File());
  EXPECT_FALSE(again.Settings().RestartAdCeck);
}

TEST_F(DataManagerTest, LaterDataManagerLoadsButDoesNotTakeOverTheInstance) {
  App app(File());
  DataManager* first = &app.Settings();
  // Stored before the reload, so that the second manager has a value other than the default 0 to
  // load.
  app.Settings().CurrentLevelNoGetSet(3);
  // The splash scene brings a second DataManager when loaded again.
  app.World().LoadScene("Splash");
  app.World().StepFrame(1.0 / 60);
  EXPECT_EQ(DataManager::Instance.Get(), first);
  auto all = app.World().Objects();
  int loaded = 0;
  for (engine::GameObject* object : all) {
    if (auto* manager = object->GetComponent<DataManager>()) {
      EXPECT_EQ(manager->currentLevelNo, 3);
      EXPECT_TRUE(app.World().SurvivesSceneLoads(*object));
      ++loaded;
    }
  }
  // Both managers are still there: the later one neither replaces the first nor is removed.
  EXPECT_EQ(loaded, 2);
}

}  // namespace
}  // namespace lancer::game_core
