/*
 * Checks the UI font's measurements, its UTF-8 decoding, its glyph atlas and its load errors. The
 * measuring and atlas tests share one font, loaded on first use, while the error test loads bad
 * paths of its own. Widths and kerning follow the requested size, whereas the atlas is drawn at
 * one pixel height; comparing advances at that height ties the two together.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/font/ui_font.h"
#include "support/temp_dir.h"

#include <fstream>

namespace lancer::content {
namespace {

// Callers get a reference, so there is nothing to return when loading fails: the reason is
// reported and the run aborts.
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
  // The byte C3 opens a two-byte sequence; with its second byte gone it decodes to the replacement
  // character.
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<char32_t>{U'a', U'\uFFFD'}));  // cut short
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
    // The glyph's box excludes x1 and y1, and the atlas is stored row by row.
    for (int y = glyph->y0; y < glyph->y1; ++y)
      for (int x = glyph->x0; x < glyph->x1; ++x)
        covered += font.AtlasAlpha()[static_cast<std::size_t>(y * font.AtlasWidth() + x)] > 0;
    EXPECT_GT(covered, 0) << static_cast<char>(c);
    EXPECT_NEAR(glyph->advance, font.Advance(c, font.AtlasPixelHeight()), 0.01f);
  }
  // A character outside the atlas gives null, so callers must check before using the glyph.
  EXPECT_EQ(font.Glyph(U'\u20AC'), nullptr);
}

TEST(UiFontTest, MissingOrBrokenFileIsAClearError) {
  testing::TempDir dir;
  Result<UiFont> missing = UiFont::Load(dir.Path() / "none.ttf");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.GetError().message.find("none.ttf"), std::string::npos);
  // The message also names the package that provides the font.
  EXPECT_NE(missing.GetError().message.find("fonts-dejavu-core"), std::string::npos);
  std::ofstream(dir.Path() / "junk.ttf") << "not a font at all";
  EXPECT_FALSE(UiFont::Load(dir.Path() / "junk.ttf").Ok());
}

}  // namespace
}  // namespace lancer::content
