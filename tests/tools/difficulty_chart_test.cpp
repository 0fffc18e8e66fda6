// The difficulty chart: bar heights follow the hardest shot's share, colours the shots, and the stored
// reports read back or are refused.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/difficulty_chart.h"
#include "tools/solution_file.h"

namespace lancer::tools {
namespace {

SolveReport Report(int level, std::vector<SolveReport::Shot> shots) {
  return {level, std::move(shots), std::nullopt};
}

// Pixels of `colour` in the share panel's column of `level`.
int BarHeight(const ChartImage& image, const ChartLayout& layout, int level,
              std::array<std::uint8_t, 3> colour) {
  const int x = layout.Column(level) + 1;
  int count = 0;
  for (int y = layout.shareTop; y < layout.shareTop + layout.shareHeight; ++y) {
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
    count += p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
  }
  return count;
}

TEST(DifficultyChart, BarsFollowTheHardestShareAndTheShots) {
  const ChartLayout layout;
  const std::vector<std::optional<SolveReport>> reports{
      Report(0, {{0, 30, 100}}),                // 30%
      Report(1, {{0, 60, 100}, {5, 6, 100}}),   // two shots: the harder one, 6%
      std::nullopt, Report(3, {{0, 99, 100}}),  // above the panel's top: cut at it
  };
  const ChartImage image = DrawDifficultyChart(reports, nullptr, layout);
  ASSERT_EQ(image.height, layout.height);
  ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
  const int full = layout.shareHeight;
  EXPECT_NEAR(BarHeight(image, layout, 0, ShotColour(1)), full * 0.3 / layout.shareMax, 2);
  EXPECT_NEAR(BarHeight(image, layout, 1, ShotColour(2)), full * 0.06 / layout.shareMax, 2);
  EXPECT_EQ(BarHeight(image, layout, 1, ShotColour(1)), 0);
  EXPECT_EQ(BarHeight(image, layout, 2, ShotColour(1)), 0);
  EXPECT_NEAR(BarHeight(image, layout, 3, ShotColour(1)), full, 2);
}

TEST(SolveReport, ReadsBackAndRefusesWhatIsNotOne) {
  const SolveReport written = Report(12, {{-50.5, 9, 283}, {3.25, 42, 165}});
  const std::optional<SolveReport> read = ReadReport(ReportJson(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 12);
  ASSERT_EQ(read->shots.size(), 2u);
  EXPECT_EQ(read->shots[1].angle, 3.25);
  EXPECT_EQ(read->shots[1].progressing, 42);
  EXPECT_DOUBLE_EQ(read->HardestShare(), 9.0 / 283);
  EXPECT_EQ(Report(1, {}).HardestShare(), 0);
  EXPECT_FALSE(read->family) << "a report without a family, as the hand-made levels have";
  SolveReport generated = written;
  generated.family = "mirror";
  EXPECT_EQ(ReadReport(ReportJson(generated))->family, "mirror");
  for (const char* bad : {R"([])", R"({"level": 1})", R"({"level": "1", "shots": []})",
                          R"({"level": 1, "shots": [{"angle": 0, "progressing": 5}]})",
                          R"({"level": 1, "shots": [{"angle": 0, "progressing": 5, "swept": 4}]})",
                          R"({"level": 1, "shots": [], "family": 3})"}) {
    EXPECT_FALSE(ReadReport(nlohmann::json::parse(bad))) << bad;
  }
  EXPECT_EQ(ReportPath("sol", 4), std::filesystem::path("sol") / "reports" / "Level_4.json");
}

}  // namespace
}  // namespace lancer::tools
