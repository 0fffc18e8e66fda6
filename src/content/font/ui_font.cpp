/*
 * Loads a TrueType font through stb_truetype, bakes a range of its glyphs into a one-channel atlas
 * and answers metric questions at a requested size. Load prepares everything in one pass: the
 * file's bytes, the parsed font data, the atlas and the glyph table. The metric methods go back to
 * the font data and scale its units by the requested height, so they do not depend on the atlas
 * size. TextWidth combines them over the codepoints that DecodeUtf8 yields.
 */
#include "content/font/ui_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

// Every stb function stays inside this file, so another user of the header cannot clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace lancer::content {

// Lives on the heap behind face_, so moving a UiFont moves one pointer and the address that info
// keeps into bytes stays valid. Once stb has parsed the font, bytes must not be resized or
// reassigned.
struct UiFont::Face {
  std::vector<unsigned char> bytes;  // stb reads the font from here for as long as it lives
  stbtt_fontinfo info{};
  // Unscaled font units, as stb reports them.
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

// Defaulted here because unique_ptr can destroy a Face only where that type is complete.
UiFont::UiFont(UiFont&&) noexcept = default;
UiFont& UiFont::operator=(UiFont&&) noexcept = default;
UiFont::~UiFont() = default;

Result<UiFont> UiFont::Load(const std::filesystem::path& path, float atlasPixelHeight) {
  const std::string hint = " (the UI font comes from the Debian package fonts-dejavu-core; scripts/setup installs it)";
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"UI font not found at " + path.string() + hint};
  auto face = std::make_unique<Face>();
  face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb trusts the table directory it reads; check that the directory at least lies inside the file.
  const auto& b = face->bytes;
  const bool sfnt = b.size() >= 12 && ((b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 0) ||
                                       std::string(b.begin(), b.begin() + 4) == "true");
  // The table count is big-endian in bytes 4 and 5. The header takes 12 bytes and each entry 16,
  // so a font with 10 tables needs at least 172 bytes.
  const std::size_t tables = sfnt ? (static_cast<std::size_t>(b[4]) << 8 | b[5]) : 0;
  const int offset = 0;
  if (!sfnt || b.size() < 12 + 16 * tables || !stbtt_InitFont(&face->info, face->bytes.data(), offset))
    return Error{"UI font at " + path.string() + " is not a TrueType font" + hint};
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);

  UiFont font;
  font.face_ = std::move(face);
  font.atlasPixelHeight_ = std::max(atlasPixelHeight, 4.0f);
  constexpr int kCount = kLastCodepoint - kFirstCodepoint + 1;
  std::vector<stbtt_bakedchar> baked(kCount);
  font.atlasWidth_ = 512;
  // Grow the atlas until every glyph fits (stb reports a negative row when it ran out of room).
  for (font.atlasHeight_ = 256; font.atlasHeight_ <= 8192; font.atlasHeight_ *= 2) {
    font.atlas_.assign(static_cast<std::size_t>(font.atlasWidth_ * font.atlasHeight_), 0);
    const int rows = stbtt_BakeFontBitmap(font.face_->bytes.data(), offset, font.atlasPixelHeight_,
                                          font.atlas_.data(), font.atlasWidth_, font.atlasHeight_,
                                          kFirstCodepoint, kCount, baked.data());
    if (rows > 0) break;
  }
  if (font.atlasHeight_ > 8192) return Error{"UI font at " + path.string() + " does not fit an atlas"};
  // Kept in codepoint order, because Glyph finds an entry by subtracting the first codepoint: 'A'
  // (65) is entry 33.
  font.glyphs_.reserve(kCount);
  for (const stbtt_bakedchar& c : baked)
    font.glyphs_.push_back(AtlasGlyph{c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance});
  return font;
}

float UiFont::Scale(float pixelHeight) const { return stbtt_ScaleForPixelHeight(&face_->info, pixelHeight); }

float UiFont::LineHeight(float pixelHeight) const {
  // Descent is negative, so subtracting it adds its depth. With ascent 1900, descent -500, gap 0
  // and a height of 48, the scale is 48 / 2400 = 0.02 and the line height is 48.
  return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * Scale(pixelHeight);
}
float UiFont::Ascent(float pixelHeight) const { return static_cast<float>(face_->ascent) * Scale(pixelHeight); }
float UiFont::Descent(float pixelHeight) const { return static_cast<float>(face_->descent) * Scale(pixelHeight); }

float UiFont::Advance(char32_t codepoint, float pixelHeight) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * Scale(pixelHeight);
}

float UiFont::Kerning(char32_t left, char32_t right, float pixelHeight) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                           static_cast<int>(right))) *
         Scale(pixelHeight);
}

float UiFont::TextWidth(std::string_view text, float pixelHeight) const {
  float widest = 0;
  float line = 0;
  char32_t previous = 0;
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      // Zero means no left neighbour, so no kerning is applied across the break.
      previous = 0;
      continue;
    }
    if (previous) line += Kerning(previous, c, pixelHeight);
    line += Advance(c, pixelHeight);
    previous = c;
  }
  // The text after the last '\n' is compared only here; empty text gives 0.
  return std::max(widest, line);
}

bool UiFont::HasGlyph(char32_t codepoint) const {
  // Index 0 is the font's missing-glyph shape.
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

const AtlasGlyph* UiFont::Glyph(char32_t codepoint) const {
  if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint) return nullptr;
  return &glyphs_[codepoint - kFirstCodepoint];
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes, and -1 marks a byte that
    // cannot start a sequence.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits. For C3 A9, extra is 1 and the mask 0x1F, so c starts
    // as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips only the lead, so that a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace lancer::content
