#pragma once
// The difficulty of the level set as a picture, from the solver's stored reports: per level its hardness
// with a running mean, the narrowest window a finger must release in, the longest steering, the shots.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/util/result.h"
#include "tools/solution_file.h"

namespace lancer::content {
class UiFont;
}

namespace lancer::tools {

/// An RGB image, 3 bytes per pixel, rows top to bottom.
struct ChartImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

/// Geometry of the chart, in pixels, for drawing and for reading a drawn chart back. Three panels of
/// bars, one column per level, then the shots.
struct ChartLayout {
  struct Panel {
    int top = 0;
    int height = 0;
    /// The value at the top of the panel (higher bars are cut).
    double max = 1;
  };
  int levelWidth = 6;  ///< columns per level
  int left = 70;       ///< x of level 0's first column
  Panel hardness{60, 240, 12};
  /// The narrowest window, degrees, on a log scale from 0.5° at the bottom to `max` at the top.
  Panel window{340, 120, 32};
  /// The longest steering, seconds.
  Panel steer{500, 100, 5};
  int shotsTop = 640;   ///< y of the shots panel's top
  int shotHeight = 22;  ///< pixels per shot
  int height = 740;
  /// Column of level `level`'s bar (its first pixel).
  int Column(int level) const { return left + level * levelWidth; }
  /// Height in pixels of a window bar of `degrees`.
  int WindowBar(double degrees) const;
};

/// The running mean over nine levels (four each side) of `values`; levels with a negative value are left
/// out of the means, and get -1 when no level near them has one.
std::vector<double> RunningMean(const std::vector<double>& values);

/// The figures by which the set's curve is judged, from the reports (levels without one left out).
struct CurveFigures {
  /// The median hardness of levels 100 and on.
  double lateMedian = 0;
  /// The hardest of levels 0–29, and its hardness.
  int hardestEarly = -1;
  double hardestEarlyHardness = 0;
  /// The median of the levels' longest steering: of the first ten, of all.
  double steerMedianFirstTen = 0;
  double steerMedianAll = 0;
  /// The mean hardness of each block of fifty levels, in order.
  std::vector<double> blockMeans;
};
CurveFigures MeasureCurve(const std::vector<std::optional<SolveReport>>& reports);

/// Colour of a bar for a level won in `shots` shots.
std::array<std::uint8_t, 3> ShotColour(int shots);

/// Draws the chart of `reports` (index = level; nullopt where a level has no report). Labels are drawn
/// with `font` when given. Any thread.
ChartImage DrawDifficultyChart(const std::vector<std::optional<SolveReport>>& reports,
                               const content::UiFont* font, const ChartLayout& layout = {});

/// Writes the image as a PNG; the error names the path.
Status WriteChartPng(const std::filesystem::path& path, const ChartImage& image);

}  // namespace lancer::tools
