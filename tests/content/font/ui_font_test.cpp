#include <string>

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "content/font/ui_font.h"
#include "support/temp_dir.h"

#include <fstream>

namespace lancer::content {
namespace {

const UiFont& Font() {
  static const UiFont font = [] {
    Result<UiFont> loaded = UiFont::Load();
    if (!loaded) {
      ADD_FAILURE() << loaded.GetError().message;
      std::abort();
    }
    return std::move(loaded).Value();
  }();
  return font;
}

TEST(UiFontTest, MetricsScaleWithSizeAndKernPairs) {
  const UiFont& font = Font();
  EXPECT_NEAR(font.Ascent(40) - font.Descent(40), 40, 0.01f);
  EXPECT_GE(font.LineHeight(40), 40);
  EXPECT_NEAR(font.TextWidth("LVL 12", 80), 2 * font.TextWidth("LVL 12", 40), 1e-3f);
  EXPECT_GT(font.Advance(U'W', 40), font.Advance(U'i', 40));
  EXPECT_GT(font.Advance(U' ', 40), 0);
  // Kerning pulls a pair such as "AV" together; the width counts it.
  const float apart = font.Advance(U'A', 40) + font.Advance(U'V', 40);
  EXPECT_LE(font.Kerning(U'A', U'V', 40), 0);
  EXPECT_NEAR(font.TextWidth("AV", 40), apart + font.Kerning(U'A', U'V', 40), 1e-4f);
}

TEST(UiFontTest, TextWidthTakesTheWidestLineAndDecodesUtf8) {
  const UiFont& font = Font();
  EXPECT_EQ(font.TextWidth("", 40), 0);
  EXPECT_FLOAT_EQ(font.TextWidth("ab\nLonger line\nc", 40), font.TextWidth("Longer line", 40));
  EXPECT_FLOAT_EQ(font.TextWidth("\xC3\xA9", 40), font.Advance(U'\u00E9', 40));  // é as two bytes
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<char32_t>{U'a', U'\uFFFD'}));      // cut short
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<char32_t>{U'\u20AC'}));
  EXPECT_TRUE(font.HasGlyph(U'\u00E9'));
}

TEST(UiFontTest, AtlasHoldsCoverageForEveryPrintableGlyph) {
  const UiFont& font = Font();
  ASSERT_EQ(font.AtlasAlpha().size(), static_cast<std::size_t>(font.AtlasWidth() * font.AtlasHeight()));
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    const AtlasGlyph* glyph = font.Glyph(c);
    ASSERT_NE(glyph, nullptr);
    int covered = 0;
    for (int y = glyph->y0; y < glyph->y1; ++y)
      for (int x = glyph->x0; x < glyph->x1; ++x)
        covered += font.AtlasAlpha()[static_cast<std::size_t>(y * font.AtlasWidth() + x)] > 0;
    EXPECT_GT(covered, 0) << static_cast<char>(c);
    EXPECT_NEAR(glyph->advance, font.Advance(c, font.AtlasPixelHeight()), 0.01f);
  }
  EXPECT_EQ(font.Glyph(U'\u20AC'), nullptr);
}

struct AlignCase {
  render::TextAlignment alignment;
  float horizontal;  // where the text's ink sits: 0 left edge, 0.5 centre, 1 right edge
  float vertical;    // 0 top, 0.5 middle, 1 bottom
};
class TextLayout : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextLayout, AlignsTheGlyphsInTheRectangle) {
  const glm::vec2 rectMin{100, 200};
  const glm::vec2 rectSize{600, 300};
  const std::vector<GlyphQuad> quads = Font().LayoutText("HH", 60, rectMin, rectSize, GetParam().alignment);
  ASSERT_EQ(quads.size(), 2u);
  const glm::vec2 low = glm::min(quads[0].min, quads[1].min);
  const glm::vec2 high = glm::max(quads[0].max, quads[1].max);
  const glm::vec2 ink = high - low;
  // 'H' has little side bearing and stands on the baseline up to cap height: the ink lands within a few
  // pixels of where the alignment puts it.
  EXPECT_NEAR(low.x, rectMin.x + (rectSize.x - ink.x) * GetParam().horizontal, 8);
  const float capTop = rectMin.y + (rectSize.y - 60) * GetParam().vertical;
  EXPECT_GE(low.y, capTop - 1);
  EXPECT_LE(high.y, capTop + 60 + 1);
  EXPECT_GT(quads[1].min.x, quads[0].max.x - 1);  // left to right, no overlap
  EXPECT_LT(quads[0].uvMin.x, quads[0].uvMax.x);
  EXPECT_EQ(quads[0].uvMin, quads[1].uvMin);  // the same glyph twice
}
INSTANTIATE_TEST_SUITE_P(Alignments, TextLayout,
                         ::testing::Values(AlignCase{render::TextAlignment::kUpperLeft, 0, 0},
                                           AlignCase{render::TextAlignment::kMiddleCenter, 0.5f, 0.5f},
                                           AlignCase{render::TextAlignment::kLowerRight, 1, 1}));

TEST(UiFontTest, LayoutBreaksLinesAndSkipsBlanks) {
  const std::vector<GlyphQuad> quads =
      Font().LayoutText("A B\nC", 40, {0, 0}, {400, 400}, render::TextAlignment::kUpperLeft);
  ASSERT_EQ(quads.size(), 3u);  // the space draws nothing
  EXPECT_NEAR(quads[2].min.y - quads[0].min.y, Font().LineHeight(40), 3);
}

TEST(UiFontTest, MissingOrBrokenFileIsAClearError) {
  testing::TempDir dir;
  Result<UiFont> missing = UiFont::Load(dir.Path() / "none.ttf");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.GetError().message.find("none.ttf"), std::string::npos);
  EXPECT_NE(missing.GetError().message.find("fonts-dejavu-core"), std::string::npos);
  std::ofstream(dir.Path() / "junk.ttf") << "not a font at all";
  EXPECT_FALSE(UiFont::Load(dir.Path() / "junk.ttf").Ok());
}

}  // namespace
}  // namespace lancer::content
