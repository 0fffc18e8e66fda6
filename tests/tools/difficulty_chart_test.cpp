// The difficulty chart: bar heights follow hardness, window and steering, colours the shots, and the
// stored reports read back or are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "tools/difficulty_chart.h"
#include "tools/solution_file.h"

namespace lancer::tools {
namespace {

// Leaves the family empty, so a test that needs one sets it on the result. The reports' position
// in a vector, not this level number, is what the chart test lines up with the columns.
SolveReport Report(int level, std::vector<SolveReport::Shot> shots) {
  return {level, std::move(shots), std::nullopt};
}

// Pixels of `colour` in `panel`'s column of `level`.
int BarHeight(const ChartImage& image, const ChartLayout& layout, const ChartLayout::Panel& panel, int level,
              std::array<std::uint8_t, 3> colour) {
  // One line of pixels stands for the whole bar, taken one pixel to the right of the column's
  // start.
  const int x = layout.Column(level) + 1;
  int count = 0;
  for (int y = panel.top; y < panel.top + panel.height; ++y) {
    // Rows lie top to bottom with three bytes a pixel and no padding. The index is unchecked, so
    // callers must first assert the size of the image.
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
    // Only an exact colour match adds one, so a pixel drawn over the bar in another colour lowers
    // the count.
    count += p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
  }
  return count;
}

// Fixes the angle at 0 with 1 progressing out of 10 swept, so that only window and steering differ
// between the chart's shots.
SolveReport::Shot Shot(double window, double steer) {
  return {0, 1, 10, 0, window, steer};
}

// A shot adds 5 / window + steer / 2 to the hardness: Shot(5, 2) gives 1 + 1 = 2, Shot(10, 1)
// gives 0.5 + 0.5 = 1 and Shot(1, 3) gives 5 + 1.5 = 6.5. Shot(0.5, 8) reaches 10 + 4 = 14.
TEST(DifficultyChart, BarsFollowHardnessWindowAndSteeringAndTheShots) {
  const ChartLayout layout;
  const std::vector<std::optional<SolveReport>> reports{
      Report(0, {Shot(5, 2)}),                  // hardness 2
      Report(1, {Shot(10, 1), Shot(1, 3)}),     // two shots: 1 + 6.5, the narrower window, the longer turn
      std::nullopt, Report(3, {Shot(0.5, 8)}),  // above every panel's top but the window's bottom: cut
  };
  const ChartImage image = DrawDifficultyChart(reports, nullptr, layout);
  // These two must stop the test on failure, because BarHeight reads straight into the pixel
  // buffer.
  ASSERT_EQ(image.height, layout.height);
  ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
  // The expected height on a linear scale; a value above the panel's top is cut to the full
  // height. The window panel is logarithmic and cannot use this.
  const auto height = [&](const ChartLayout::Panel& panel, double value) {
    return panel.height * std::min(value, panel.max) / panel.max;
  };
  // The colour follows the number of shots: levels 0 and 3 are looked for in the first, level 1 in
  // the second.
  const auto one = ShotColour(1), two = ShotColour(2);
  EXPECT_NEAR(BarHeight(image, layout, layout.hardness, 0, one), height(layout.hardness, 2), 2);
  EXPECT_NEAR(BarHeight(image, layout, layout.hardness, 1, two), height(layout.hardness, 7.5), 2);
  // Level 1 has two shots, so its bar must hold nothing of the one-shot colour.
  EXPECT_EQ(BarHeight(image, layout, layout.hardness, 1, one), 0);
  EXPECT_EQ(BarHeight(image, layout, layout.hardness, 2, one), 0);
  EXPECT_NEAR(BarHeight(image, layout, layout.hardness, 3, one), layout.hardness.height, 2);

  // The window on a log scale: 5° is log2(10) / log2(64) of the panel, 1° a sixth, 0.5° the least bar.
  EXPECT_NEAR(BarHeight(image, layout, layout.window, 0, one), layout.window.height * std::log2(10.0) / 6, 2);
  EXPECT_NEAR(BarHeight(image, layout, layout.window, 1, two), layout.window.height / 6.0, 2);
  EXPECT_LE(BarHeight(image, layout, layout.window, 3, one), 1);

  EXPECT_NEAR(BarHeight(image, layout, layout.steer, 0, one), height(layout.steer, 2), 2);
  // The longest turn counts, not the sum: shots steering 1 and 3 give a bar of 3, not 4.
  EXPECT_NEAR(BarHeight(image, layout, layout.steer, 1, two), height(layout.steer, 3), 2);
  EXPECT_NEAR(BarHeight(image, layout, layout.steer, 3, one), layout.steer.height, 2);
}

// A negative value marks a level without a report. The mean spans four levels to each side, cut
// off at the ends of the list: entry 6 takes levels 2 to 10, 99 / 9 = 11. Level 1 has no value of
// its own and still gets 25 / 5 = 5 from its neighbours, while a span with no report at all stays
// -1.
TEST(DifficultyChart, TheRunningMeanSkipsLevelsWithoutAReport) {
  const std::vector<double> mean = RunningMean({1, -1, 3, 5, 7, 9, 11, 13, 15, 17, 19});
  EXPECT_DOUBLE_EQ(mean[0], (1 + 3 + 5 + 7) / 4.0) << "levels 0 to 4, the one without a report left out";
  EXPECT_DOUBLE_EQ(mean[1], (1 + 3 + 5 + 7 + 9) / 5.0);
  EXPECT_DOUBLE_EQ(mean[6], (3 + 5 + 7 + 9 + 11 + 13 + 15 + 17 + 19) / 9.0);
  EXPECT_EQ(RunningMean({-1, -1}), (std::vector<double>{-1, -1}));
}

TEST(SolveReport, ReadsBackAndRefusesWhatIsNotOne) {
  // The numbers are angle, progressing and swept; window and steering keep their defaults.
  const SolveReport written = Report(12, {{-50.5, 9, 283}, {3.25, 42, 165}});
  const std::optional<SolveReport> read = ReadReport(ReportJson(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 12);
  ASSERT_EQ(read->shots.size(), 2u);
  EXPECT_EQ(read->shots[1].angle, 3.25);
  EXPECT_EQ(read->shots[1].progressing, 42);
  // The smallest share of progressing in swept wins: 9 / 283 is about 0.03, against 42 / 165,
  // about 0.25. Without shots the share is 0.
  EXPECT_DOUBLE_EQ(read->HardestShare(), 9.0 / 283);
  EXPECT_EQ(Report(1, {}).HardestShare(), 0);
  EXPECT_FALSE(read->family) << "a report without a family, as the hand-made levels have";
  SolveReport generated = written;
  generated.family = "mirror";
  EXPECT_EQ(ReadReport(ReportJson(generated))->family, "mirror");
  // Older reports, without windows and steering, read as unmeasured.
  const std::optional<SolveReport> old = ReadReport(
      nlohmann::json::parse(R"({"level": 2, "shots": [{"angle": 1, "progressing": 5, "swept": 9}]})"));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->shots[0].window, 0);
  const std::optional<SolveReport> measured = ReadReport(ReportJson(Report(3, {Shot(2.5, 1.25)})));
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->shots[0].window, 2.5);
  EXPECT_EQ(measured->shots[0].steer, 1.25);
  EXPECT_DOUBLE_EQ(measured->Hardness(), 5 / 2.5 + 1.25 / 2);
  // In order: not an object, no shots, a level that is text, a window that is text, a negative
  // steering, no swept count, more progressing than swept, and a family that is a number.
  for (const char* bad :
       {R"([])", R"({"level": 1})", R"({"level": "1", "shots": []})",
        R"({"level": 1, "shots": [{"angle": 0, "progressing": 1, "swept": 4, "window": "wide"}]})",
        R"({"level": 1, "shots": [{"angle": 0, "progressing": 1, "swept": 4, "steer": -1}]})",
        R"({"level": 1, "shots": [{"angle": 0, "progressing": 5}]})",
        R"({"level": 1, "shots": [{"angle": 0, "progressing": 5, "swept": 4}]})",
        R"({"level": 1, "shots": [], "family": 3})"}) {
    EXPECT_FALSE(ReadReport(nlohmann::json::parse(bad))) << bad;
  }
  EXPECT_EQ(ReportPath("sol", 4), std::filesystem::path("sol") / "reports" / "Level_4.json");
}

// The shipped set as a person meets it: the first ten levels are one easy shot each, nothing early is
// harder than the later half's middle, and the set gets harder as it goes.
TEST(ShippedLevels, TheFirstTenAreEasyAndTheCurveRises) {
  const std::filesystem::path solutions = content::DefaultLevelsFolder() / "solutions";
  std::vector<std::optional<SolveReport>> reports;
  // Stops at the first missing number, so levels after a gap would not be looked at.
  for (int level = 0; std::filesystem::is_regular_file(content::DefaultLevelsFolder() /
                                                       ("Level_" + std::to_string(level) + ".json"));
       ++level) {
    std::ifstream file(ReportPath(solutions, level));
    // With exceptions off, a missing or broken file parses to a discarded value, and the assertion
    // below then names the level.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    reports.push_back(ReadReport(json));
    ASSERT_TRUE(reports.back()) << "no report for level " << level;
    for (const SolveReport::Shot& shot : reports.back()->shots) {
      // An unmeasured window reads as 0 and fails here too, so shipped reports must carry their
      // windows.
      EXPECT_GE(shot.window, 1.0) << "level " << level << ": a window of " << shot.window << "°";
      if (level < 10) {
        EXPECT_GE(shot.window, 5.0) << "level " << level;
        EXPECT_LE(shot.steer, 2.0) << "level " << level;
      }
    }
  }
  // Keeps the indexing of the first thirty levels in range, and fails if the folder was not found.
  ASSERT_GE(reports.size(), 150u);
  const CurveFigures figures = MeasureCurve(reports);
  for (int level = 0; level < 30; ++level)
    EXPECT_LE(reports[std::size_t(level)]->Hardness(), figures.lateMedian) << "level " << level;
  // Each block covers 50 levels and its mean must be strictly above the one before; an equal mean
  // fails.
  for (std::size_t block = 1; block < figures.blockMeans.size(); ++block)
    EXPECT_GT(figures.blockMeans[block], figures.blockMeans[block - 1]) << "levels from " << block * 50;
}

}  // namespace
}  // namespace lancer::tools
