#pragma once
// The user-interface font: DejaVu Sans from Debian's fonts-dejavu-core, rasterised into an alpha atlas for
// the front ends, with the metrics that layout and headless code need.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/result.h"

namespace lancer::content {

/// Where Debian installs the font.
inline constexpr std::string_view kDefaultUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One glyph in the atlas, at the atlas's pixel height.
struct AtlasGlyph {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels, y down
  float xOffset = 0, yOffset = 0;      // from the pen position on the baseline to the top left
  float advance = 0;
};

/// Sizes are pixel heights: the distance from the font's lowest descender to its highest ascender, the
/// same measure as a Text's fontSize. Immutable after Load; any thread may read it.
class UiFont {
 public:
  /// First and last codepoints in the atlas (printable ASCII and Latin-1).
  static constexpr int kFirstCodepoint = 32;
  static constexpr int kLastCodepoint = 255;

  /// Reads and rasterises the font at `atlasPixelHeight`; an error names the missing or broken file and
  /// the package that provides it.
  static Result<UiFont> Load(const std::filesystem::path& path = std::filesystem::path(kDefaultUiFontPath),
                             float atlasPixelHeight = 48);

  UiFont(UiFont&&) noexcept;
  UiFont& operator=(UiFont&&) noexcept;
  ~UiFont();

  // ---- Metrics at a given size ----
  /// Baseline to baseline.
  float LineHeight(float pixelHeight) const;
  /// Baseline to the top of the highest glyph (positive).
  float Ascent(float pixelHeight) const;
  /// Baseline to the bottom of the lowest glyph (negative).
  float Descent(float pixelHeight) const;
  float Advance(char32_t codepoint, float pixelHeight) const;
  /// Extra space between a pair of glyphs (usually negative or 0).
  float Kerning(char32_t left, char32_t right, float pixelHeight) const;
  /// Width of the widest line of UTF-8 `text` ('\n' breaks lines), kerning included.
  float TextWidth(std::string_view text, float pixelHeight) const;
  /// The font has a drawing for `codepoint`.
  bool HasGlyph(char32_t codepoint) const;

  // ---- The atlas ----
  float AtlasPixelHeight() const { return atlasPixelHeight_; }
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// One byte of coverage per pixel, rows top to bottom.
  const std::vector<std::uint8_t>& AtlasAlpha() const { return atlas_; }
  /// The glyph of `codepoint`, or nullptr outside the atlas's range.
  const AtlasGlyph* Glyph(char32_t codepoint) const;

 private:
  struct Face;
  UiFont() = default;
  float Scale(float pixelHeight) const;

  std::unique_ptr<Face> face_;
  float atlasPixelHeight_ = 0;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<std::uint8_t> atlas_;
  std::vector<AtlasGlyph> glyphs_;
};

/// Decodes UTF-8 into codepoints; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace lancer::content
