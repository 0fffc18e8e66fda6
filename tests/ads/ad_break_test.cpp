/*
 * Drives the ad-break cycle and the interstitial loading panel in a simulated world, frame by
 * frame, and checks them against the real clock and the recorded service calls. AdBreakRun boots
 * the world, sets the break's values in the hub and offers RunUntil, which returns the moment a
 * condition first holds. The tests start the cycle through the hub or the handler, wait for the
 * panel to open and close, then compare those moments with the recorded ad requests. LoadingPanel
 * reuses the same run for the other countdown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/placements/ad_break_handler.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/interstitial_panel_handler.h"
#include "platform/render/image.h"
#include "platform/render/text.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using testing::FrameworkWorld;

constexpr double kFrame = 1.0 / 60;
// Float counters summed frame by frame may reach their mark a frame late.
constexpr double kSlack = 2.5 * kFrame;
constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// The shipped document asks for 2048 MiB in total; 4 GiB passes, 1 GiB does not.
std::string ProfileWithMemory(std::int64_t totalBytes) {
  return json({{"configService", {{"payloadSource", "embedded"}}},
               {"android", {{"totalMemoryBytes", totalBytes}, {"availableMemoryBytes", 1 * kGiB}}}})
      .dump();
}

// A run whose document has been applied, with the ad break switched on at 120 s between breaks and a
// 5 s countdown.
class AdBreakRun {
 public:
  explicit AdBreakRun(std::int64_t totalMemory = 4 * kGiB) : run(ProfileWithMemory(totalMemory)) {
    // The document fills the same record that is edited below, so it has to arrive before the
    // edits.
    run.Run(2);
    remote_config::AdBreakInterstitial& adBreak = run.Hub().LoadRemoteValues.AdBreak_Interstitial;
    adBreak.AdStatus = true;
    adBreak.AdType = "MAX";
    adBreak.AdBreakPanelTimer = 120;
    adBreak.AdBreakAdTimer = 5;
  }

  // Looked up through Instance on each call, so after a handler is replaced, Panel and
  // RunUntilPanelShown follow the new one. It must not be called while no handler exists.
  AdBreakPanelHandler& Cycle() { return *AdBreakPanelHandler::Instance.Get(); }
  engine::GameObject& Panel() { return *Cycle().AdBreakPanel.Get(); }
  AdBreakHandler& Countdown() { return *Panel().GetComponent<AdBreakHandler>(); }
  double Now() { return run.World().GetTime().RealTime(); }

  /// Steps frames until `done` holds or `limit` seconds have passed; the real time it held, or -1.
  double RunUntil(const std::function<bool()>& done, double limit) {
    // The limit is in real time, so it works at time scale 0 too. A frame is stepped before the
    // first check, which means a condition that already holds still costs one frame.
    const double end = Now() + limit;
    while (Now() < end) {
      run.World().StepFrame(kFrame);
      if (done()) return Now();
    }
    return -1;
  }
  double RunUntilPanelShown(double limit) {
    return RunUntil([this] { return Panel().ActiveSelf(); }, limit);
  }

  /// Real times of the ad-break interstitial's AppMetrica events, with their format names.
  std::vector<std::pair<double, std::string>> AdBreakEvents() {
    // The event's json field is itself JSON text, keyed by format with the placement as value, for
    // example {"Max_Interstitial":"AdBreak_Interstitial"}. Other placements share the event name
    // and are filtered out by value.
    std::vector<std::pair<double, std::string>> events;
    for (const services::ServiceRecord& record :
         run.Services().Recorder().Find("appmetrica", "report-event")) {
      if (record.fields.value("name", "") != "Ads_Placements") continue;
      const json placement = json::parse(record.fields.value("json", "{}"));
      for (const auto& [format, name] : placement.items()) {
        if (name == "AdBreak_Interstitial") events.emplace_back(record.realTime, format);
      }
    }
    return events;
  }

  FrameworkWorld run;
};

struct ScaleCase {
  const char* name;
  float timeScale;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class AdBreakCycle : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AdBreakCycle, ShowsThePanelCountsDownRequestsTheAdAndTimesTheNextBreakOnRealTime) {
  AdBreakRun breaks;
  // Set before the cycle starts, so both the wait and the countdown run under the scale being
  // tested.
  breaks.run.World().GetTime().SetTimeScale(GetParam().timeScale);
  const double start = breaks.Now();
  breaks.run.Hub().Start_FreeMode_RandomAdBreak();
  EXPECT_TRUE(breaks.run.Hub().Is_FreeMode);

  const double shown = breaks.RunUntilPanelShown(130);
  ASSERT_GT(shown, 0) << "no ad-break panel";
  EXPECT_NEAR(shown - start, 120, kSlack);

  // Every text the countdown shows, in order, and the fill when "2" first appears (3 s of 5 gone).
  render::Text& count = *breaks.Countdown().TimerCountNumber.Get();
  render::Image& fill = *breaks.Countdown().FillerImage.Get();
  std::vector<std::string> texts;
  float fillAtTwo = -1;
  const double closed = breaks.RunUntil(
      [&] {
        // Checked before sampling, so the values that closing the panel resets are not recorded as
        // part of the countdown.
        if (!breaks.Panel().ActiveSelf()) return true;
        // Stores a text just when it changes, which turns some 300 frames into a short sequence.
        if (texts.empty() || texts.back() != count.text) texts.push_back(count.text);
        if (count.text == "2" && fillAtTwo < 0) fillAtTwo = fill.fillAmount();
        return false;
      },
      10);
  // The remaining time is rounded up: 4.98 s reads "5" and the last second reads "1", so "0" is
  // not seen.
  EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // At the first "2", 2 s of 5 remain, so the fill is 0.4. A frame moves it by about 0.003, well
  // inside the tolerance.
  EXPECT_NEAR(fillAtTwo, 0.4f, 0.01f);
  EXPECT_NEAR(closed - shown, 5, kSlack);
  EXPECT_EQ(fill.fillAmount(), 1.0f) << "the fill is reset when the panel closes";

  const auto events = breaks.AdBreakEvents();
  ASSERT_EQ(events.size(), 1u) << breaks.run.Describe("appmetrica");
  EXPECT_EQ(events[0].second, "Max_Interstitial");
  // Half a frame of tolerance means the request falls in the very frame that closes the panel.
  EXPECT_NEAR(events[0].first, closed, kFrame / 2) << "requested as the panel closes";
  const auto shows = breaks.run.Services().Recorder().Find("max", "show");
  ASSERT_EQ(shows.size(), 1u) << breaks.run.Describe("max");
  EXPECT_EQ(shows[0].fields.value("format", ""), "INTER");
  EXPECT_NEAR(shows[0].realTime, closed, kFrame / 2);

  const double next = breaks.RunUntilPanelShown(130);
  // The next wait is measured from the ad request, not from the panel's opening; counting from the
  // opening would bring the next break 5 s sooner.
  EXPECT_NEAR(next - events[0].first, 120, kSlack);
}

// A countdown on scaled time would need 600 s at scale 0.2 and would never end at scale 0, so both
// would miss the 130 s limit.
INSTANTIATE_TEST_SUITE_P(TimeScales, AdBreakCycle,
                         ::testing::Values(ScaleCase{"Normal", 1}, ScaleCase{"SlowMotion", 0.2f},
                                           ScaleCase{"Paused", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FreeModeCase {
  const char* name;
  bool adStatus;
  bool allInterstitials;
  std::int64_t totalMemory;
  bool cycles;
  friend void PrintTo(const FreeModeCase& c, std::ostream* os) { *os << c.name; }
};

// The first case leaves all gates open and each of the others closes exactly one, so a failure
// points at the gate concerned.
class FreeMode : public ::testing::TestWithParam<FreeModeCase> {};

TEST_P(FreeMode, StartsTheCycleOnlyWhenTheBreakInterstitialsAndMemoryAllowIt) {
  const FreeModeCase& c = GetParam();
  AdBreakRun breaks(c.totalMemory);
  breaks.run.Hub().LoadRemoteValues.AdBreak_Interstitial.AdStatus = c.adStatus;
  breaks.run.Hub().All_Intersitial_Status = c.allInterstitials;
  breaks.run.Hub().Start_FreeMode_RandomAdBreak();
  EXPECT_TRUE(breaks.run.Hub().Is_FreeMode) << "free mode is entered whatever the cycle does";
  // With the break switched off in the document nothing could count; switch it on to see the cycle.
  breaks.run.Hub().LoadRemoteValues.AdBreak_Interstitial.AdStatus = true;
  // 121 s leaves one second beyond the 120 s wait. RunUntilPanelShown gives -1 on a timeout, so
  // the comparison yields whether the cycle ran.
  EXPECT_EQ(breaks.RunUntilPanelShown(121) > 0, c.cycles);
}

INSTANTIATE_TEST_SUITE_P(Gates, FreeMode,
                         ::testing::Values(FreeModeCase{"AllOpen", true, true, 4 * kGiB, true},
                                           FreeModeCase{"InterstitialsOff", true, false, 4 * kGiB, false},
                                           FreeModeCase{"AdBreakOff", false, true, 4 * kGiB, false},
                                           FreeModeCase{"MemoryGateClosed", true, true, 1 * kGiB, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AdBreak, WithTheMemoryGateClosedRequestsNoAdButStillRestartsTheCycle) {
  AdBreakRun breaks(1 * kGiB);
  // Started on the handler directly, because Start_FreeMode_RandomAdBreak does not start the cycle
  // while the memory gate is closed.
  breaks.Cycle().Start_AdBreak_Timer();
  ASSERT_GT(breaks.RunUntilPanelShown(121), 0);
  const double closed = breaks.RunUntil([&] { return !breaks.Panel().ActiveSelf(); }, 6);
  ASSERT_GT(closed, 0);
  EXPECT_TRUE(breaks.AdBreakEvents().empty());
  EXPECT_TRUE(breaks.run.Services().Recorder().Find("max", "show").empty()) << breaks.run.Describe("max");
  // With no ad request to measure from, the new wait is taken from the moment the panel closed.
  EXPECT_NEAR(breaks.RunUntilPanelShown(121) - closed, 120, kSlack);
}

TEST(AdBreak, SwitchedOffInTheDocumentThePanelFinishesButTheCycleStaysPaused) {
  AdBreakRun breaks;
  breaks.run.Hub().Start_FreeMode_RandomAdBreak();
  remote_config::AdBreakInterstitial& adBreak = breaks.run.Hub().LoadRemoteValues.AdBreak_Interstitial;

  // Off while counting: the count holds where it was and goes on from there.
  breaks.run.Run(60);
  adBreak.AdStatus = false;
  // 60 s are already counted, so another 100 s would pass the 120 s mark if the switch did not
  // hold the count. After switching back on, 60 s remain.
  breaks.run.Run(100);
  adBreak.AdStatus = true;
  const double resumed = breaks.Now();
  EXPECT_NEAR(breaks.RunUntilPanelShown(121) - resumed, 60, kSlack);

  // Off while the panel is up: it still counts down and closes, but asks for no ad and the next break
  // never comes, even once the switch is back on.
  adBreak.AdStatus = false;
  EXPECT_GT(breaks.RunUntil([&] { return !breaks.Panel().ActiveSelf(); }, 6), 0);
  adBreak.AdStatus = true;
  EXPECT_TRUE(breaks.AdBreakEvents().empty());
  // 200 s is well over one full wait, so a timeout here means the cycle has stopped rather than
  // run late.
  EXPECT_LT(breaks.RunUntilPanelShown(200), 0);
}

TEST(AdBreak, LeavingFreeModeStopsTheCycleAndAPanelAlreadyUpStillEndsWithItsAd) {
  AdBreakRun breaks;
  RemoteValues& hub = breaks.run.Hub();
  hub.Start_FreeMode_RandomAdBreak();
  breaks.run.Run(60);
  hub.Stop_FreeMode_RandomAdBreak();
  EXPECT_FALSE(hub.Is_FreeMode);
  // Half the wait was used up before the stop; a cycle still counting would open the panel after
  // about 60 s.
  EXPECT_LT(breaks.RunUntilPanelShown(200), 0);

  hub.Start_FreeMode_RandomAdBreak();
  ASSERT_GT(breaks.RunUntilPanelShown(121), 0);
  // Stopped while the panel is up: the countdown still finishes and makes its one request, but no
  // further wait follows.
  hub.Stop_FreeMode_RandomAdBreak();
  EXPECT_GT(breaks.RunUntil([&] { return !breaks.Panel().ActiveSelf(); }, 6), 0);
  EXPECT_EQ(breaks.AdBreakEvents().size(), 1u);
  EXPECT_LT(breaks.RunUntilPanelShown(200), 0);
}

TEST(AdBreak, AHandlersFirstFrameDisablesACycleStartedBeforeIt) {
  AdBreakRun breaks;
  engine::World& world = breaks.run.World();
  world.Destroy(breaks.Cycle().GetGameObject());
  // The destroyed handler is gone after this frame, and the assertion makes sure the new one does
  // not meet an old Instance.
  breaks.run.Run(kFrame);
  ASSERT_FALSE(AdBreakPanelHandler::Instance);

  engine::GameObject& object = world.CreateObject("LateAdBreak");
  auto& cycle = object.AddComponent<AdBreakPanelHandler>();
  engine::GameObject& panel = world.CreateObject("LateAdBreakPanel", &object.GetTransform());
  // Switched off first, so the panel starts hidden and RunUntilPanelShown waits for a real
  // opening.
  panel.SetActive(false);
  panel.AddComponent<AdBreakHandler>();
  cycle.AdBreakPanel = panel;
  // Instance is already set before the handler has run a frame, so the hub can reach it and start
  // a cycle too early.
  ASSERT_EQ(AdBreakPanelHandler::Instance.Get(), &cycle);

  breaks.run.Hub().Start_FreeMode_RandomAdBreak();  // before the new handler's first frame
  EXPECT_LT(breaks.RunUntilPanelShown(200), 0);
  // The same call works now because the handler's first frame is over and no longer clears the
  // cycle.
  breaks.run.Hub().Start_FreeMode_RandomAdBreak();
  const double start = breaks.Now();
  EXPECT_NEAR(breaks.RunUntilPanelShown(121) - start, 120, kSlack);
}

// The format is the key expected in the AppMetrica event; service and sdkFormat are what the
// recorder holds for the show itself.
struct NetworkCase {
  const char* name;
  const char* adType;
  const char* format;
  const char* service;
  const char* sdkFormat;
  friend void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }
};

class AdBreakNetwork : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(AdBreakNetwork, ShowsAndReportsTheInterstitialOnTheTaggedNetwork) {
  const NetworkCase& c = GetParam();
  AdBreakRun breaks;
  breaks.run.Run(10);  // both networks' interstitials loaded
  breaks.run.Hub().LoadRemoteValues.AdBreak_Interstitial.AdType = c.adType;
  breaks.run.Hub().All_Intersitial_Status = false;  // not consulted by the ad break
  // Called directly, without panel or countdown, so the choice of network is tested alone.
  breaks.run.Hub().ShowAdBreakInterstitial_Ad();
  const auto events = breaks.AdBreakEvents();
  ASSERT_EQ(events.size(), 1u) << breaks.run.Describe("appmetrica");
  EXPECT_EQ(events[0].second, c.format);
  // The report is already recorded when the call returns, while the show is looked up a frame
  // later.
  breaks.run.Run(kFrame);
  const auto shows = breaks.run.Services().Recorder().Find(c.service, "show");
  ASSERT_EQ(shows.size(), 1u) << breaks.run.Describe(c.service);
  EXPECT_EQ(shows[0].fields.value("format", ""), c.sdkFormat);
}

// The lower-case tag ends up at MAX, so the match with "Admob" is case-sensitive and MAX serves as
// the fallback.
INSTANTIATE_TEST_SUITE_P(
    AdTypes, AdBreakNetwork,
    ::testing::Values(NetworkCase{"Admob", "Admob", "Admob_Interstitial", "admob", "interstitial"},
                      NetworkCase{"Max", "MAX", "Max_Interstitial", "max", "INTER"},
                      NetworkCase{"AnyOtherTag", "admob", "Max_Interstitial", "max", "INTER"}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- The interstitial loading panel's countdown ----

class LoadingPanel : public ::testing::Test {
 protected:
  engine::GameObject& Panel() { return *InterstitialAdHandler::Instance->InterBreakPanel.Get(); }
  InterstitialPanelHandler& Countdown() { return *Panel().GetComponent<InterstitialPanelHandler>(); }
  render::Text& Seconds() { return *Countdown().timerText.Get(); }
  render::Image& Fill() { return *Countdown().FillerImage.Get(); }
  // Call this before showing the panel: a countdown takes its length when the panel is shown.
  void SetLength(float seconds) {
    breaks_.run.Hub().LoadRemoteValues.Interstitial_LoadingPanel.Interstitial_AdTimer = seconds;
  }

  AdBreakRun breaks_;
};

TEST_F(LoadingPanel, CountsWholeSecondsDownOnRealTimeAndHidesItselfAtTheEnd) {
  // With scaled time stopped, the countdown can finish only if it runs on the real clock.
  breaks_.run.World().GetTime().SetTimeScale(0);
  SetLength(3);
  Panel().SetActive(true);
  const double shown = breaks_.Now();
  std::vector<std::string> texts;
  float fillAtOne = -1;  // just over 1 s of 3 gone
  const double hidden = breaks_.RunUntil(
      [&] {
        if (!Panel().ActiveSelf()) return true;
        if (texts.empty() || texts.back() != Seconds().text) texts.push_back(Seconds().text);
        if (Seconds().text == "1" && fillAtOne < 0) fillAtOne = Fill().fillAmount();
        return false;
      },
      5);
  // Truncated toward zero: "2" from the first frame, "0" through the last second.
  EXPECT_EQ(texts, (std::vector<std::string>{"2", "1", "0"}));
  // "1" first appears as the remaining time drops below 2 s, which leaves a fill of 2/3.
  EXPECT_NEAR(fillAtOne, 2.0f / 3, 0.01f);
  EXPECT_NEAR(hidden - shown, 3, kSlack);
  EXPECT_EQ(Fill().fillAmount(), 1.0f);
  EXPECT_FALSE(Countdown().timerStarted);
}

TEST_F(LoadingPanel, HiddenEarlyItStartsAFreshCountdownWithTheCurrentLengthNextTime) {
  SetLength(3);
  Panel().SetActive(true);
  breaks_.run.Run(1.5);
  // 1.5 s of 3 s are gone, so half the fill is left.
  EXPECT_NEAR(Fill().fillAmount(), 0.5f, 0.01f);
  Panel().SetActive(false);  // as a controller does when the ad closes
  EXPECT_EQ(Fill().fillAmount(), 1.0f);
  EXPECT_EQ(Countdown().currentTime, 0);

  SetLength(6);
  Panel().SetActive(true);
  const double shown = breaks_.Now();
  breaks_.run.Run(kFrame);
  // One frame into 6 s leaves 5.98 s, which truncates to "5". Had the old countdown carried on
  // with its 1.5 s, the text would be "1".
  EXPECT_EQ(Seconds().text, "5");
  const double hidden = breaks_.RunUntil([&] { return !Panel().ActiveSelf(); }, 8);
  EXPECT_NEAR(hidden - shown, 6, kSlack);
}

TEST(ImageFill, StaysWithinZeroAndOne) {
  engine::World world;
  auto& image = world.CreateObject("Image").AddComponent<render::Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  // 1 - 1.5 gives -0.5, which is held at 0; the later 2.0 is held at 1. Callers can therefore
  // subtract past the end without a check.
  image.fillAmount(image.fillAmount() - 1.5f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  image.fillAmount(2.0f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
}

}  // namespace
}  // namespace lancer::ads
