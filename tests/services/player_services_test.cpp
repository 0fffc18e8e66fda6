/*
 * Checks the coin balance and the rating prompt against a preferences database in a temporary
 * folder, stepping a world by hand at 60 frames a second. A second run over the same folder stands
 * for a restart of the app, so what the first one stored is what the second one shows. The folder
 * is declared before any run that uses it and so is destroyed after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"
#include "services/currency_manager.h"
#include "services/rate_us_controller.h"
#include "support/temp_dir.h"

namespace lancer::player_services {
namespace {

// One app run over a data folder, with a service profile read over the shipped one.
class AppRun {
 public:
  AppRun(const std::filesystem::path& dir, const nlohmann::json& profile = nlohmann::json::object())
      : prefs_(store::PrefsStore::Open(dir / "prefs.sqlite")) {
    world_.SetPrefs(*prefs_);
    json::Diagnostics issues;
    auto read = services::ReadServiceProfile(profile.dump(), issues);
    EXPECT_TRUE(read.Ok() && issues.Empty());
    world_.GetSystem<services::ServiceHub>().Configure(read.Value(), dir);
  }
  engine::World& World() { return world_; }
  store::PrefsStore& Prefs() { return *prefs_; }
  // Adding 0.5 rounds to the nearest whole frame, so a product a hair under an integer loses none:
  // 0.1 s is 6 frames, 3 s is 180.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world_.StepFrame(1.0 / 60);
  }
  std::size_t Records(const std::string& kind) {
    return world_.GetSystem<services::ServiceHub>().Recorder().Find("review", kind).size();
  }

 private:
  // Declared before the world and so destroyed after it: the store must not go while a world set
  // up with it still lives.
  std::unique_ptr<store::PrefsStore> prefs_;
  engine::World world_;
};

// CurrencyText is set inside the recipe, so the manager already has its label when Instantiate
// returns. The recipe holds text by reference and does not outlive this call.
CurrencyManager& AddCoins(engine::World& world, engine::Ref<render::Text>* shown) {
  engine::GameObject& label = world.CreateObject("Coins");
  render::Text& text = label.AddComponent<render::Text>();
  *shown = text;
  engine::Template recipe{"CurrencyManager", [&text](engine::GameObject& root) {
                            root.AddComponent<CurrencyManager>().CurrencyText = text;
                          }};
  return *world.Instantiate(recipe).GetComponent<CurrencyManager>();
}

TEST(CurrencyManager, ShowsTheStoredBalanceAndKeepsEveryReward) {
  testing::TempDir dir;
  {
    AppRun run(dir.Path());
    engine::Ref<render::Text> shown;
    CurrencyManager& coins = AddCoins(run.World(), &shown);
    run.Seconds(0.1);
    EXPECT_EQ(shown->text, "0");
    coins.UpdateCurrencyAmount(10);
    EXPECT_EQ(shown->text, "10");
    coins.UpdateCurrencyAmount(10);
    EXPECT_EQ(shown->text, "20");
    // Flushed with each reward: another process sees it now.
    EXPECT_EQ(store::PrefsStore::Open(dir.Path() / "prefs.sqlite")->GetInt("TotalEarning"), 20);
    // Read back only by the next run: 10 + 10 - 5 gives the 15 expected there.
    coins.UpdateCurrencyAmount(-5);
  }
  AppRun again(dir.Path());
  engine::Ref<render::Text> shown;
  AddCoins(again.World(), &shown);
  again.Seconds(0.1);
  EXPECT_EQ(shown->text, "15");
}

TEST(CurrencyManager, ASecondManagerRemovesItself) {
  testing::TempDir dir;
  AppRun run(dir.Path());
  engine::Ref<render::Text> first;
  engine::Ref<render::Text> second;
  CurrencyManager& registered = AddCoins(run.World(), &first);
  // Held as a Ref because the object goes away while the frames run; a Ref then tests false where
  // a plain reference would dangle.
  engine::Ref<CurrencyManager> later(AddCoins(run.World(), &second));
  run.Seconds(0.1);
  EXPECT_EQ(CurrencyManager::Instance.Get(), &registered);
  EXPECT_FALSE(later);
}

struct Rating {
  const char* name;
  bool storedBefore;      // "RateNow" already 1
  int stars;              // 0: the prompt is closed instead
  nlohmann::json review;  // profile section
  const char* platform;
  bool rateNowAfter;
  std::size_t requests;
  friend void PrintTo(const Rating& c, std::ostream* os) { *os << c.name; }
};

class RateUsPrompt : public ::testing::TestWithParam<Rating> {};

TEST_P(RateUsPrompt, FollowsTheStarsAndTheReviewFlow) {
  const Rating& c = GetParam();
  testing::TempDir dir;
  AppRun run(dir.Path(), {{"review", c.review}, {"platform", c.platform}});
  if (c.storedBefore) run.Prefs().SetInt("RateNow", 1);
  engine::GameObject& root = run.World().CreateObject("RateUs");
  // Being a child of the controller's object is the panel's only link to it here; no field is set
  // to point there.
  engine::GameObject& panel = run.World().CreateObject("Panel", &root.GetTransform());
  panel.SetActive(false);
  RateUsController& prompt = root.AddComponent<RateUsController>();
  // The limit is inclusive: 4 stars start the review flow, 3 do not.
  prompt.MinStarForStore = 4;

  prompt.RateUs();
  EXPECT_EQ(panel.ActiveSelf(), !c.storedBefore);
  EXPECT_EQ(run.World().GetTime().TimeScale(), c.storedBefore ? 1.0f : 0.0f);
  if (!c.storedBefore) {
    if (c.stars == 0) {
      prompt.CloseRateUs();
    } else {
      prompt.RateUsStarNumberWise(c.stars);
    }
    EXPECT_FALSE(panel.ActiveSelf());
    // Time runs again as soon as the answer is given, before a single frame has been stepped for
    // the review flow.
    EXPECT_EQ(run.World().GetTime().TimeScale(), 1.0f);
  }
  run.Seconds(3);
  EXPECT_EQ(run.Prefs().GetInt("RateNow"), c.rateNowAfter ? 1 : 0);
  EXPECT_EQ(run.Records("request-flow"), c.requests);
  // A prompt that may come again does.
  if (!c.rateNowAfter) {
    prompt.RateUs();
    EXPECT_TRUE(panel.ActiveSelf());
  }
}

const nlohmann::json kWorks = nlohmann::json::object();

// A rating below the limit is final without any request. A failed request or launch, another
// platform or closing the prompt leaves RateNow at 0, so the prompt may return. A failed launch
// still counts one request, because that earlier step was made.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateUsPrompt,
    ::testing::Values(Rating{"AlreadyRated", true, 0, kWorks, "Android", true, 0},
                      Rating{"OneStarBelowTheStore", false, 3, kWorks, "Android", true, 0},
                      Rating{"EnoughStarsAndTheReviewRuns", false, 4, kWorks, "Android", true, 1},
                      Rating{
                          "RequestFails", false, 5, {{"requestError", "no play store"}}, "Android", false, 1},
                      Rating{"LaunchFails", false, 4, {{"launchError", "cancelled"}}, "Android", false, 1},
                      Rating{"NotAndroid", false, 5, kWorks, "Desktop", false, 0},
                      Rating{"Closed", false, 0, kWorks, "Android", false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lancer::player_services
