/*
 * Turns solver reports into an RGB picture drawn in memory, and writes such a picture out as a
 * PNG. One canvas holds the pixels: fills and glyphs both reach it through a single clipped blend,
 * and the finished image is moved out at the end. Drawing order matters because later shapes cover
 * earlier ones: grid lines first, then bars, then the trend line over the bars. The bar pass also
 * stores each level's share, which the trend pass averages, so it has to finish first.
 */
#include "tools/difficulty_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "content/font/ui_font.h"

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

class Canvas {
 public:
  Canvas(int width, int height) : image_{width, height, {}} {
    image_.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    Fill(0, 0, width, height, kBackground);
  }
  // Pixels outside the image are dropped, so callers may draw past the edges. Alpha 1 replaces the
  // pixel; alpha 0.5 of 90 over 255 gives 172.5, stored as 173.
  void Blend(int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::uint8_t* p = &image_.rgb[(std::size_t(y) * std::size_t(image_.width) + std::size_t(x)) * 3];
    for (int i = 0; i < 3; ++i)
      p[i] = std::uint8_t(std::lround(p[i] * (1 - alpha) + c[std::size_t(i)] * alpha));
  }
  // The right and bottom edges are exclusive, so a box with x1 <= x0 or y1 <= y0 draws nothing.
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
      for (int py = int(q.min.y); py < int(std::ceil(q.max.y)); ++py) {
        for (int px = int(q.min.x); px < int(std::ceil(q.max.x)); ++px) {
          // Samples at the pixel's centre, mapped linearly from the glyph's quad into its atlas
          // rectangle.
          const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * ((px + 0.5f - q.min.x) / (q.max.x - q.min.x));
          const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * ((py + 0.5f - q.min.y) / (q.max.y - q.min.y));
          // The loops round the quad outwards, so a border pixel's centre can lie outside it: with
          // min.x = 10.8, pixel 10 is sampled at 10.5. The clamp keeps such samples inside the
          // atlas.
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

ChartImage DrawDifficultyChart(const std::vector<std::optional<SolveReport>>& reports,
                               const content::UiFont* font, const ChartLayout& layout) {
  const int levels = int(reports.size());
  const int width = layout.Column(levels) + 30;
  Canvas canvas(width, layout.height);
  const int shareBottom = layout.shareTop + layout.shareHeight;
  // Rows grow downwards, so a larger share gives a smaller y. With the default layout the bottom
  // is 360: a share of 0.3 lands on 210, and 0.9 is cut to 0.6 and lands on 60.
  const auto shareY = [&](double share) {
    return shareBottom -
           int(std::lround(std::min(share, layout.shareMax) / layout.shareMax * layout.shareHeight));
  };
  canvas.Text(font, "Share of aim angles that make progress (hardest shot of each level)", layout.left, 14,
              18);
  // Steps in whole percents; rounding the limit keeps the top line even if the product falls just
  // under 60.
  for (int percent = 0; percent <= int(std::lround(layout.shareMax * 100)); percent += 10) {
    const int y = shareY(percent / 100.0);
    canvas.Fill(layout.left, y, layout.Column(levels), y + 1, percent == 0 ? kAxis : kGrid);
    canvas.Text(font, fmt::format("{}%", percent), layout.left - 8, y - 8, 14, true);
  }
  // Bars, then a running mean over nine levels: the curve through the noise.
  std::vector<double> shares(std::size_t(levels), -1);
  for (int i = 0; i < levels; ++i) {
    if (!reports[std::size_t(i)]) {
      canvas.Fill(layout.Column(i), shareBottom + 2, layout.Column(i + 1) - 1, shareBottom + 6, kMissing);
      continue;
    }
    const SolveReport& report = *reports[std::size_t(i)];
    shares[std::size_t(i)] = report.HardestShare();
    const int shots = int(report.shots.size());
    const Rgb colour = ShotColour(shots);
    canvas.Fill(layout.Column(i), shareY(shares[std::size_t(i)]), layout.Column(i + 1) - 1, shareBottom,
                colour);
    // One row per shot, growing upwards and capped at three: by default one shot fills y 444 to
    // 466, three or more fill 400 to 466.
    canvas.Fill(layout.Column(i), layout.shotsTop + (3 - std::min(shots, 3)) * layout.shotHeight,
                layout.Column(i + 1) - 1, layout.shotsTop + 3 * layout.shotHeight, colour);
  }
  int lastY = -1;
  for (int i = 0; i < levels; ++i) {
    double sum = 0;
    int n = 0;
    for (int j = std::max(0, i - 4); j <= std::min(levels - 1, i + 4); ++j) {
      // Levels without a report still hold -1 and are left out of both sum and count, so they
      // don't pull the mean down.
      if (shares[std::size_t(j)] >= 0) sum += shares[std::size_t(j)], ++n;
    }
    // lastY survives the gap, so the next drawn segment still connects to the last known height.
    if (n == 0) continue;
    const int y = shareY(sum / n);
    const int x = layout.Column(i) + layout.levelWidth / 2;
    const int from = lastY < 0 ? y : lastY;
    // Spans one level's width and the whole height between the two means, so neighbouring segments
    // join without holes even on a steep step.
    canvas.Fill(x - layout.levelWidth, std::min(from, y) - 1, x, std::max(from, y) + 1, kTrend);
    lastY = y;
  }
  canvas.Text(font, "Shots", layout.left - 8, layout.shotsTop - 24, 14, true);
  for (int shots = 1; shots <= 3; ++shots) {
    const int y = layout.shotsTop + (3 - shots) * layout.shotHeight;
    canvas.Fill(layout.left, y, layout.Column(levels), y + 1, kGrid);
    canvas.Text(font, std::to_string(shots), layout.left - 8, y + 2, 14, true);
  }
  // Levels count from 0 but are labelled from 1: 1, 26, 51 and so on.
  for (int level = 0; level < levels; level += 25) {
    const int x = layout.Column(level);
    canvas.Fill(x, layout.shotsTop + 3 * layout.shotHeight, x + 1,
                layout.shotsTop + 3 * layout.shotHeight + 6, kAxis);
    canvas.Text(font, std::to_string(level + 1), x - 4, layout.shotsTop + 3 * layout.shotHeight + 8, 14);
  }
  canvas.Text(font, "Level", layout.Column(levels), layout.shotsTop + 3 * layout.shotHeight + 8, 14, true);
  return canvas.Take();
}

Status WriteChartPng(const std::filesystem::path& path, const ChartImage& image) {
  // A buffer shorter than the dimensions claim is refused, since the encoder would read beyond its
  // end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < std::size_t(image.width) * std::size_t(image.height) * 3)
    return Error{"cannot write " + path.string() + ": no image"};
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3))
    return Error{"cannot write " + path.string()};
  return Success();
}

}  // namespace lancer::tools
