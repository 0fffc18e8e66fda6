// The run's figures from its trace: what counts as shown and earned.

#include <gtest/gtest.h>

#include "sim/run_stats.h"

namespace lancer::sim {
namespace {

TraceEvent Event(double real, std::string source, std::string kind, nlohmann::json fields) {
  TraceEvent event;
  event.real = real;
  event.source = std::move(source);
  event.kind = std::move(kind);
  event.fields = std::move(fields);
  return event;
}

TEST(RunStatsImpressions, OnlyImpressionsThatReachedTheAppAreShownAndEarned) {
  RunStats stats;
  // AdMob's value is in millionths, so 4000 counts as 0.004, while the MAX event below carries
  // 0.005 as a plain amount and calls the same format INTER.
  const nlohmann::json inter = {{"format", "interstitial"}, {"valueMicros", 4000}};
  const nlohmann::json banner = {{"format", "banner"}, {"valueMicros", 100}};
  stats.Observe(Event(10, "admob", "paid", inter));
  stats.Observe(Event(20, "max", "revenue", {{"format", "INTER"}, {"revenue", 0.005}}));
  stats.Observe(Event(40, "admob", "paid", inter));
  stats.Observe(Event(40.02, "admob", "paid-lost", inter));  // destroyed before the app heard of it
  stats.Observe(Event(50, "admob", "paid", banner));
  stats.Observe(Event(50.02, "admob", "paid-lost", banner));
  stats.Observe(Event(60, "admob", "paid", inter));

  const auto shown = stats.Shown();
  EXPECT_EQ(shown.at({"admob", "interstitial"}), 2);
  // The key stays, at zero, after its only impression is lost; at() would throw if the entry were
  // removed.
  EXPECT_EQ(shown.at({"admob", "banner"}), 0);
  EXPECT_EQ(stats.Lost().at({"admob", "interstitial"}), 1);
  EXPECT_EQ(stats.Lost().at({"admob", "banner"}), 1);
  // Three interstitials and one banner come to 3 x 0.004 + 0.0001 = 0.0121; taking off the lost
  // 0.004 + 0.0001 = 0.0041 leaves 0.008.
  EXPECT_NEAR(stats.Revenue().at("admob"), 0.008, 1e-12);
  EXPECT_NEAR(stats.LostRevenue().at("admob"), 0.0041, 1e-12);
  // The loss at 40.02 takes back the impression paid at 40, so that time goes too, while the MAX
  // interstitial at 20 shares the list.
  EXPECT_EQ(stats.InterstitialTimes(), (std::vector<double>{10, 20, 60}));

  const std::string summary = stats.Summary("lost");
  EXPECT_NE(summary.find("admob interstitial: 0 / 2 (lost 1)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Revenue: admob $0.008000 max $0.005000 (admob lost $0.004100)"), std::string::npos)
      << summary;
  EXPECT_EQ(stats.ToJson()["lost"]["admob"]["banner"], 1);
}

}  // namespace
}  // namespace lancer::sim
