/*
 * Checks the conditions that decide whether the player may go on, see ads or be asked for a
 * rating: connectivity, device memory and level. The tests build small object setups in a
 * simulated world, set the simulated device through a JSON profile, and read the resulting panel
 * state, time scale, texts and flags. Where a test needs the shipped document applied it runs the
 * world first and then writes its own settings, so that delivery cannot overwrite them. The memory
 * and rating cases call the check directly, without running the world.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/net_check_panel.h"
#include "ads/networks/net_checker_user.h"
#include "ads/networks/ram_manager.h"
#include "platform/render/text.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using testing::FrameworkWorld;

// Uses the embedded document instead of an inline one, so `more` needs to describe only the device
// or service under test.
std::string ProfileWith(const json& more) {
  json profile = {{"configService", {{"payloadSource", "embedded"}}}};
  profile.merge_patch(more);
  return profile.dump();
}

// A no-internet panel (inactive, with the pause on it) and a checker that uses it.
struct NetRig {
  engine::GameObject* panel;
  NetCheckerUser* checker;
};

NetRig AddChecker(engine::World& world) {
  engine::GameObject& panel = world.CreateObject("NoInternet");
  // Done before the pause component is added, so that creating the panel does not freeze the game.
  panel.SetActive(false);
  panel.AddComponent<NetCheckPanel>();
  engine::GameObject& object = world.CreateObject("NetChecker");
  object.SetActive(false);  // so the panel is set before it wakes
  NetCheckerUser& checker = object.AddComponent<NetCheckerUser>();
  checker.NoInternet = panel;
  object.SetActive(true);
  return {&panel, &checker};
}

// One connectivity state. Access needs both the status "connected" and a reachability other than
// "none"; either one alone is not enough.
struct NetCase {
  const char* name;
  const char* status;
  const char* reachability;
  bool internet;
  friend void PrintTo(const NetCase& c, std::ostream* os) { *os << c.name; }
};

class NetChecker : public ::testing::TestWithParam<NetCase> {};

TEST_P(NetChecker, ShowsThePanelAndFreezesTheGameUnlessConnectedAndReachable) {
  const NetCase& c = GetParam();
  FrameworkWorld run(
      ProfileWith({{"connectivity", {{"status", c.status}, {"reachability", c.reachability}}}}));
  run.Run(1);  // the shipped document turns "Check_Device_Internet" on
  // Written after the run that applies the document, so this is the value the checker finds when
  // it wakes.
  run.Hub().CheckInternet = true;
  NetRig rig = AddChecker(run.World());
  run.Run(1);
  EXPECT_EQ(rig.checker->InternetAccess, c.internet);
  EXPECT_EQ(rig.panel->ActiveSelf(), !c.internet);
  EXPECT_EQ(run.World().GetTime().TimeScale(), c.internet ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Statuses, NetChecker,
                         ::testing::Values(NetCase{"Wifi", "connected", "wifi", true},
                                           NetCase{"Carrier", "connected", "carrier", true},
                                           NetCase{"ConnectedButUnreachable", "connected", "none", false},
                                           NetCase{"Pending", "pending", "wifi", false},
                                           NetCase{"NoDns", "no-dns", "wifi", false},
                                           NetCase{"WalledGarden", "walled-garden", "wifi", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The document's flag is on, as the assertion confirms, and the connection is down, yet the panel
// stays hidden. The hub's CheckInternet therefore has the last word over the document's setting.
TEST(NetChecker, WithoutTheHubsSwitchThePanelIsLeftAlone) {
  FrameworkWorld run(ProfileWith({{"connectivity", {{"status", "no-dns"}}}}));
  run.Run(1);
  ASSERT_TRUE(run.Hub().LoadRemoteValues.Other_Varibles.Check_Device_Internet);
  run.Hub().CheckInternet = false;
  NetRig rig = AddChecker(run.World());
  run.Run(1);
  EXPECT_FALSE(rig.panel->ActiveSelf());
  EXPECT_FALSE(rig.checker->InternetAccess);
  EXPECT_EQ(run.World().GetTime().TimeScale(), 1.0f);
}

// The checks fall at 2.5, 4.5, 5.5 and 6.5 s, with the connection away from 4 to 6 s. The checker
// has to keep looking while the time scale is 0, so its polling cannot rest on game time;
// otherwise the panel would stay up for good.
TEST(NetChecker, GameStaysFrozenUntilTheConnectionReturns) {
  FrameworkWorld run(ProfileWith(
      {{"connectivity",
        {{"status", "connected"},
         {"changes",
          json::array({{{"atSeconds", 4.0}, {"status", "no-dns"}, {"reachability", "wifi"}},
                       {{"atSeconds", 6.0}, {"status", "connected"}, {"reachability", "wifi"}}})}}}}));
  run.Run(1);
  run.Hub().CheckInternet = true;
  NetRig rig = AddChecker(run.World());
  run.Run(1.5);
  EXPECT_FALSE(rig.panel->ActiveSelf());
  const double gameBefore = run.World().GetTime().GameTime();
  run.Run(2.0);  // offline from 4 s
  EXPECT_TRUE(rig.panel->ActiveSelf());
  EXPECT_EQ(run.World().GetTime().TimeScale(), 0.0f);
  const double gameWhileOffline = run.World().GetTime().GameTime();
  // Game time moves on only from 2.5 s to the loss at 4 s, about 1.5 s of the 2 s run; the rest of
  // the limit allows for the delay until the checker notices.
  EXPECT_LT(gameWhileOffline - gameBefore, 1.6);
  run.Run(1.0);
  EXPECT_NEAR(run.World().GetTime().GameTime(), gameWhileOffline, 1e-9);
  run.Run(1.0);  // back at 6 s
  EXPECT_FALSE(rig.panel->ActiveSelf());
  EXPECT_EQ(run.World().GetTime().TimeScale(), 1.0f);
  EXPECT_TRUE(rig.checker->InternetAccess);
}

TEST(NetChecker, ANewerCheckerReplacesTheOlderOne) {
  FrameworkWorld run(ProfileWith(json::object()));
  NetRig first = AddChecker(run.World());
  // A Ref turns false when its component is destroyed, whereas the raw pointer in `first` could
  // not be tested after that.
  engine::Ref<NetCheckerUser> older(first.checker);
  NetRig second = AddChecker(run.World());
  run.Run(0.1);
  EXPECT_FALSE(older);
  EXPECT_EQ(NetCheckerUser::Instance.Get(), second.checker);
}

// The texts are still empty at 2.9 s and filled at 3.1 s. The profile sets only the first two
// figures; 2048 and 256 are the thresholds in force when a test changes nothing.
TEST(RamManager, ShowsTheMemoryFiguresThreeSecondsAfterStart) {
  FrameworkWorld run(ProfileWith(
      {{"android", {{"totalMemoryBytes", 3072LL << 20}, {"availableMemoryBytes", 1200LL << 20}}}}));
  engine::GameObject& display = run.World().CreateObject("Ram");
  RamManager& ram = display.AddComponent<RamManager>();
  render::Text* texts[4];
  // Addresses of the component's own references, in the order of the texts checked below, so that
  // the loop can assign all four.
  engine::Ref<render::Text>* fields[4] = {&ram.TotalRAM, &ram.AvailableRAM, &ram.RAMNeeded,
                                          &ram.RAMThreshold};
  for (int i = 0; i < 4; ++i) {
    texts[i] = &run.World().CreateObject("Text").AddComponent<render::Text>();
    *fields[i] = *texts[i];
  }
  run.Run(2.9);
  EXPECT_EQ(texts[0]->text, "");
  run.Run(0.2);
  EXPECT_EQ(texts[0]->text, "Total RAM: 3072 MB");
  EXPECT_EQ(texts[1]->text, "Available RAM: 1200 MB");
  EXPECT_EQ(texts[2]->text, "RAM Needed: 2048 MB");
  EXPECT_EQ(texts[3]->text, "Min RAM For Ads: 256 MB");
}

// Device sizes in MiB, shifted to bytes for the profile, against the two minimums.
struct MemoryCase {
  const char* name;
  long long totalMiB;
  long long availableMiB;
  float minTotal;
  float minAvailable;
  bool qualifies;
  friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
};

class MemoryGate : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryGate, QualifiesOnBothFigures) {
  const MemoryCase& c = GetParam();
  FrameworkWorld run(ProfileWith(
      {{"android",
        {{"totalMemoryBytes", c.totalMiB << 20}, {"availableMemoryBytes", c.availableMiB << 20}}}}));
  DeviceRamCheck& gate = run.Memory();
  // The world is not run before the check, so no delivered document replaces these thresholds.
  // Each case also gets a new world, because a passed check stays passed.
  gate.deviceMemNeeded = c.minTotal;
  gate.No_Ads_Threshold = c.minAvailable;
  gate.Native_RAM_Check();
  EXPECT_EQ(gate.Ram_Ok, c.qualifies);
}

// Both limits are inclusive, as 3000 and 256 against the same minimums pass. Falling short on
// either figure fails, however large the other one is.
INSTANTIATE_TEST_SUITE_P(Devices, MemoryGate,
                         ::testing::Values(MemoryCase{"ZeroThresholdsLetAnyDeviceIn", 512, 10, 0, 0, true},
                                           MemoryCase{"TotalBelowTheMinimum", 2900, 2000, 3000, 100, false},
                                           MemoryCase{"AvailableBelowTheMinimum", 4096, 100, 3000, 256,
                                                      false},
                                           MemoryCase{"BothExactlyAtTheMinimum", 3000, 256, 3000, 256, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A second handler leaves Instance alone, the reverse of NetCheckerUser, where the newer one takes
// over.
TEST(InterstitialAdHandler, TheFirstOneIsTheInstance) {
  engine::World world;
  InterstitialAdHandler& first = world.CreateObject("a").AddComponent<InterstitialAdHandler>();
  world.CreateObject("b").AddComponent<InterstitialAdHandler>();
  EXPECT_EQ(InterstitialAdHandler::Instance.Get(), &first);
}

}  // namespace
}  // namespace lancer::ads

#include "platform/store/prefs_store.h"
#include "services/rate_us_controller.h"
#include "support/temp_dir.h"

namespace lancer::ads {
namespace {

// A level and the panel settings, with whether the prompt must appear. With `once` set only the
// level itself counts, not its multiples.
struct RateGate {
  int level;
  int showAfterLevel;
  bool once;
  bool offered;
  friend void PrintTo(const RateGate& c, std::ostream* os) {
    *os << "level " << c.level << " every " << c.showAfterLevel << (c.once ? " once" : "");
  }
};

class RateUsGate : public ::testing::TestWithParam<RateGate> {};

TEST_P(RateUsGate, OffersThePromptAtTheLevelAndItsMultiples) {
  const RateGate& c = GetParam();
  FrameworkWorld run(ProfileWith(json::object()));
  engine::GameObject& panel =
      player_services::RateUsController::Instance->GetTransform().Child(0).GetGameObject();
  // A reference into the hub's loaded values, so later changes to it reach the next RateUs call.
  auto& record = run.Hub().LoadRemoteValues.RateUs_Panel;
  record = {true, c.showAfterLevel, c.once};
  run.Hub().RateUs(c.level);
  EXPECT_EQ(panel.ActiveSelf(), c.offered);
  // With the panel switched off, even the level that always qualifies must not offer it. The panel
  // is hidden first because the call above may have opened it.
  record.ShowPanel = false;
  panel.SetActive(false);
  run.Hub().RateUs(c.showAfterLevel);
  EXPECT_FALSE(panel.ActiveSelf());
}

// Level 6 with an interval of 3 is offered as a multiple but not when `once` is set, while level 3
// passes either way. An interval of 0 must not be used as a divisor: it matches level 0 and
// rejects level 5.
INSTANTIATE_TEST_SUITE_P(Levels, RateUsGate,
                         ::testing::Values(RateGate{6, 3, false, true}, RateGate{6, 3, true, false},
                                           RateGate{3, 3, false, true}, RateGate{3, 3, true, true},
                                           RateGate{7, 3, false, false}, RateGate{0, 0, false, true},
                                           RateGate{5, 0, false, false}));

}  // namespace
}  // namespace lancer::ads
