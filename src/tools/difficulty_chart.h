#pragma once
// The difficulty of the level set as a picture: per level, the share of aim angles of its hardest shot
// that make progress, and the shots it takes, from the solver's stored reports.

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

/// Geometry of the chart, in pixels, for drawing and for reading a drawn chart back.
struct ChartLayout {
  int levelWidth = 6;  ///< columns per level
  int left = 70;       ///< x of level 0's first column
  int shareTop = 60;   ///< y of the top of the share panel (shareMax)
  int shareHeight = 300;
  double shareMax = 0.6;  ///< the share at the top of the panel (higher bars are cut)
  int shotsTop = 400;     ///< y of the shots panel's top
  int shotHeight = 22;    ///< pixels per shot
  int height = 500;
  /// Column of level `level`'s bar (its first pixel).
  int Column(int level) const { return left + level * levelWidth; }
};

/// Colour of a bar for a level won in `shots` shots.
std::array<std::uint8_t, 3> ShotColour(int shots);

/// Draws the chart of `reports` (index = level; nullopt where a level has no report). Labels are drawn
/// with `font` when given. Any thread.
ChartImage DrawDifficultyChart(const std::vector<std::optional<SolveReport>>& reports,
                               const content::UiFont* font, const ChartLayout& layout = {});

/// Writes the image as a PNG; the error names the path.
Status WriteChartPng(const std::filesystem::path& path, const ChartImage& image);

}  // namespace lancer::tools
