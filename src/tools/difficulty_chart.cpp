/*
 * Rasterises per-level solver reports into an RGB bar chart, encodes such a picture as a PNG, and
 * boils the same reports down to a few summary figures. The drawing goes onto one private canvas
 * in a fixed order, grid, then bars, then the running mean, so later strokes cover earlier ones.
 * Bar heights depend only on the values and the layout passed in, so a chart can be read back with
 * the same layout. In the hardness series a negative number stands for a level without a report.
 */
#include "tools/difficulty_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "content/font/ui_font.h"
#include "platform/util/file_write.h"

// Static, so this copy of the writer cannot clash with the desktop front end's.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lancer::tools {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kGrid{226, 226, 226};
constexpr Rgb kAxis{90, 90, 90};
constexpr Rgb kTrend{20, 20, 20};
constexpr Rgb kMissing{200, 40, 40};

// Every write ends in Blend, which drops pixels outside the image, so callers may draw past an
// edge without clipping first.
class Canvas {
 public:
  Canvas(int width, int height) : image_{width, height, {}} {
    image_.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    Fill(0, 0, width, height, kBackground);
  }
  void Blend(int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    // Rows lie one after another without padding: in an image 100 wide, pixel (2, 1) starts at
    // byte (1 * 100 + 2) * 3 = 306.
    std::uint8_t* p = &image_.rgb[(std::size_t(y) * std::size_t(image_.width) + std::size_t(x)) * 3];
    for (int i = 0; i < 3; ++i)
      p[i] = std::uint8_t(std::lround(p[i] * (1 - alpha) + c[std::size_t(i)] * alpha));
  }
  // x1 and y1 are exclusive, so a bar of height zero (y0 == y1) paints nothing.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Blend(x, y, c, 1);
  }
  // Text with its top left at (x, y); right-aligned at x when `right`.
  void Text(const content::UiFont* font, const std::string& text, int x, int y, float size,
            bool right = false) {
    if (!font) return;
    const float width = font->TextWidth(text, size);
    const float left = right ? float(x) - width : float(x);
    for (const content::GlyphQuad& q : font->LayoutText(
             text, size, {left, float(y)}, {width + 4, size * 1.4f}, render::TextAlignment::kUpperLeft)) {
      const int aw = font->AtlasWidth(), ah = font->AtlasHeight();
      // Covers each pixel the quad touches, partly covered ones at its far edges included.
      for (int py = int(q.min.y); py < int(std::ceil(q.max.y)); ++py) {
        for (int px = int(q.min.x); px < int(std::ceil(q.max.x)); ++px) {
          // Samples at the pixel's centre, hence the 0.5. For a quad from x 10.25 to 14.25, pixel
          // 10 has its centre at 10.5, which is 0.0625 of the way across.
          const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * ((px + 0.5f - q.min.x) / (q.max.x - q.min.x));
          const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * ((py + 0.5f - q.min.y) / (q.max.y - q.min.y));
          // A border pixel's centre can lie outside the quad, so the texel is clamped to keep the
          // read inside the atlas.
          const int ax = std::clamp(int(u * aw), 0, aw - 1), ay = std::clamp(int(v * ah), 0, ah - 1);
          Blend(px, py, kAxis,
                font->AtlasAlpha()[std::size_t(ay) * std::size_t(aw) + std::size_t(ax)] / 255.0);
        }
      }
    }
  }
  // Moves the pixels out, so the canvas must not be drawn on afterwards.
  ChartImage Take() { return std::move(image_); }

 private:
  ChartImage image_;
};

}  // namespace

std::array<std::uint8_t, 3> ShotColour(int shots) {
  if (shots <= 1) return {40, 150, 200};
  if (shots == 2) return {240, 150, 40};
  return {200, 60, 160};
}

// Each doubling of the angle adds the same height. With the default panel (120 pixels, maximum 32)
// there are log2(32 / 0.5) = 6 doublings of 20 pixels, so 4 degrees gives 60. Positive angles up
// to 0.5 still get one pixel, which tells them from zero, and angles over the maximum are cut.
int ChartLayout::WindowBar(double degrees) const {
  constexpr double kBottom = 0.5;
  if (degrees <= 0) return 0;
  const double share =
      std::log2(std::clamp(degrees, kBottom, window.max) / kBottom) / std::log2(window.max / kBottom);
  return std::max(1, int(std::lround(share * window.height)));
}

// A gap is filled from its neighbours: {4, -1, 8} gives 6 for all three levels.
std::vector<double> RunningMean(const std::vector<double>& values) {
  const int n = int(values.size());
  std::vector<double> mean(values.size(), -1);
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    int count = 0;
    // At the ends the span shrinks instead of wrapping: level 0 averages levels 0 to 4.
    for (int j = std::max(0, i - 4); j <= std::min(n - 1, i + 4); ++j) {
      if (values[std::size_t(j)] >= 0) sum += values[std::size_t(j)], ++count;
    }
    if (count > 0) mean[std::size_t(i)] = sum / count;
  }
  return mean;
}

CurveFigures MeasureCurve(const std::vector<std::optional<SolveReport>>& reports) {
  // Takes its values by copy because it sorts them. An even count averages the middle two, and no
  // values give 0.
  const auto median = [](std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  };
  CurveFigures figures;
  std::vector<double> late, firstTen, all;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (!reports[i]) continue;
    const double hardness = reports[i]->Hardness();
    if (i >= 100) late.push_back(hardness);
    // The test for a negative index lets the first report in, whatever its hardness. The strict
    // comparison keeps the earlier level on a tie.
    if (i < 30 && (figures.hardestEarly < 0 || hardness > figures.hardestEarlyHardness)) {
      figures.hardestEarly = int(i);
      figures.hardestEarlyHardness = hardness;
    }
    if (i < 10) firstTen.push_back(reports[i]->LongestSteer());
    all.push_back(reports[i]->LongestSteer());
  }
  // The last block may be short: 120 levels give blocks of 50, 50 and 20. A block without reports
  // still adds a 0, so the position in the list keeps naming the block.
  for (std::size_t first = 0; first < reports.size(); first += 50) {
    double sum = 0;
    int count = 0;
    for (std::size_t i = first; i < std::min(reports.size(), first + 50); ++i) {
      if (reports[i]) sum += reports[i]->Hardness(), ++count;
    }
    figures.blockMeans.push_back(count ? sum / count : 0);
  }
  figures.lateMedian = median(late);
  figures.steerMedianFirstTen = median(firstTen);
  figures.steerMedianAll = median(all);
  return figures;
}

ChartImage DrawDifficultyChart(const std::vector<std::optional<SolveReport>>& reports,
                               const content::UiFont* font, const ChartLayout& layout) {
  const int levels = int(reports.size());
  // With the default layout 200 levels need 70 + 200 * 6 + 30 = 1300 pixels.
  const int width = layout.Column(levels) + 30;
  Canvas canvas(width, layout.height);
  const int right = layout.Column(levels);
  const auto bottomOf = [](const ChartLayout::Panel& panel) { return panel.top + panel.height; };
  // By default the hardness panel has 240 pixels for 12 units, so 3 gives 60 pixels and 15 is cut
  // to 240.
  const auto linearBar = [](const ChartLayout::Panel& panel, double value) {
    return int(std::lround(std::clamp(value, 0.0, panel.max) / panel.max * panel.height));
  };
  const auto grid = [&](int y, const std::string& label, bool axis) {
    canvas.Fill(layout.left, y, right, y + 1, axis ? kAxis : kGrid);
    canvas.Text(font, label, layout.left - 8, y - 8, 14, true);
  };

  canvas.Text(font, "Hardness: 5 / window (degrees) + steering (s) / 2, over the shots; running mean of nine",
              layout.left, layout.hardness.top - 46, 18);
  for (int h = 0; h <= int(layout.hardness.max); h += 2)
    grid(bottomOf(layout.hardness) - linearBar(layout.hardness, h), std::to_string(h), h == 0);
  canvas.Text(font, "Narrowest window, degrees", layout.left, layout.window.top - 30, 16);
  // Quadrupling gives evenly spaced lines on the log scale, by default at 0.5, 2, 8 and 32. The
  // test for 0.5 is exact because that is the unchanged starting value.
  for (double degrees = 0.5; degrees <= layout.window.max; degrees *= 4)
    grid(bottomOf(layout.window) - layout.WindowBar(degrees),
         degrees < 1 ? "0.5" : std::to_string(int(degrees)), degrees == 0.5);
  canvas.Text(font, "Longest steering, seconds", layout.left, layout.steer.top - 30, 16);
  for (int seconds = 0; seconds <= int(layout.steer.max); ++seconds)
    grid(bottomOf(layout.steer) - linearBar(layout.steer, seconds), std::to_string(seconds), seconds == 0);

  std::vector<double> hardness(std::size_t(levels), -1);
  for (int i = 0; i < levels; ++i) {
    // Stopping one pixel short leaves a gap between bars: by default level 2 fills columns 82 to
    // 86.
    const int x0 = layout.Column(i), x1 = layout.Column(i + 1) - 1;
    if (!reports[std::size_t(i)]) {
      // A red tick below the base line, so that a missing report is not taken for a hardness of
      // zero. Its entry in the series stays -1 and does not pull the mean down.
      const int y = bottomOf(layout.hardness);
      canvas.Fill(x0, y + 2, x1, y + 6, kMissing);
      continue;
    }
    const SolveReport& report = *reports[std::size_t(i)];
    const int shots = int(report.shots.size());
    const Rgb colour = ShotColour(shots);
    hardness[std::size_t(i)] = report.Hardness();
    canvas.Fill(x0, bottomOf(layout.hardness) - linearBar(layout.hardness, report.Hardness()), x1,
                bottomOf(layout.hardness), colour);
    canvas.Fill(x0, bottomOf(layout.window) - layout.WindowBar(report.NarrowestWindow()), x1,
                bottomOf(layout.window), colour);
    canvas.Fill(x0, bottomOf(layout.steer) - linearBar(layout.steer, report.LongestSteer()), x1,
                bottomOf(layout.steer), colour);
    // Filled from the bottom row up: two shots fill two rows, and three or more fill all three.
    canvas.Fill(x0, layout.shotsTop + (3 - std::min(shots, 3)) * layout.shotHeight, x1,
                layout.shotsTop + 3 * layout.shotHeight, colour);
  }
  // The curve through the noise.
  const std::vector<double> mean = RunningMean(hardness);
  int lastY = -1;
  for (int i = 0; i < levels; ++i) {
    if (mean[std::size_t(i)] < 0) continue;
    const int y = bottomOf(layout.hardness) - linearBar(layout.hardness, mean[std::size_t(i)]);
    const int x = layout.Column(i) + layout.levelWidth / 2;
    // The first point has no predecessor and becomes a flat dash. Later ones span the old and the
    // new height, which keeps the line joined where the mean jumps.
    const int from = lastY < 0 ? y : lastY;
    canvas.Fill(x - layout.levelWidth, std::min(from, y) - 1, x, std::max(from, y) + 1, kTrend);
    lastY = y;
  }

  canvas.Text(font, "Shots", layout.left - 8, layout.shotsTop - 24, 14, true);
  for (int shots = 1; shots <= 3; ++shots) {
    const int y = layout.shotsTop + (3 - shots) * layout.shotHeight;
    canvas.Fill(layout.left, y, right, y + 1, kGrid);
    canvas.Text(font, std::to_string(shots), layout.left - 8, y + 2, 14, true);
  }
  for (int level = 0; level < levels; level += 25) {
    const int x = layout.Column(level);
    canvas.Fill(x, layout.shotsTop + 3 * layout.shotHeight, x + 1,
                layout.shotsTop + 3 * layout.shotHeight + 6, kAxis);
    canvas.Text(font, std::to_string(level), x - 4, layout.shotsTop + 3 * layout.shotHeight + 8, 14);
  }
  canvas.Text(font, "Level index", right, layout.shotsTop + 3 * layout.shotHeight + 8, 14, true);
  return canvas.Take();
}

// The buffer is measured against the stated size first, since the encoder reads width * height * 3
// bytes from it.
Status WriteChartPng(const std::filesystem::path& path, const ChartImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < std::size_t(image.width) * std::size_t(image.height) * 3)
    return Error{"cannot write " + path.string() + ": no image"};
  // Encoded in memory, so that a write the disk refuses is seen and reported.
  std::string encoded;
  // The encoder may hand over its output in several pieces, so they are appended. The lambda
  // captures nothing, which lets it pass as a plain function pointer, and the string travels as
  // the context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, image.width, image.height, 3, image.rgb.data(),
                              image.width * 3))
    return Error{"cannot write " + path.string() + ": the image could not be encoded"};
  return WriteFileReplacing(path, encoded);
}

}  // namespace lancer::tools
