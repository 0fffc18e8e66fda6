// Sprite shapes drawn by code: each reads as a shape (clear around it, solid inside), and the ones shown
// over any backdrop carry a dark outline.

#include "procedural_textures.h"

#include <gtest/gtest.h>

namespace lancer::desktop {
namespace {

struct Census {
  int clear = 0, solid = 0, darkSolid = 0, lightSolid = 0;
};

Census Count(const TextureImage& image) {
  Census c;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const int alpha = image.rgba[i + 3], tone = image.rgba[i];
    if (alpha == 0) ++c.clear;
    if (alpha == 255) {
      ++c.solid;
      if (tone < 64) ++c.darkSolid;
      if (tone > 230) ++c.lightSolid;
    }
  }
  return c;
}

TEST(SpriteTextures, ShapesAreClearAroundSolidInsideAndOutlinedWhereTheyMustRead) {
  struct Case {
    const char* name;
    bool outlined;
  };
  for (const Case& c : {Case{"crack", false}, Case{"aim_target", true}, Case{"tutorial_hand", true}}) {
    SCOPED_TRACE(c.name);
    const std::optional<TextureImage> image = MakeProceduralTexture(c.name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));
    const int pixels = image->width * image->height;
    EXPECT_EQ(image->rgba[3], 0) << "the top-left corner is clear";
    const Census census = Count(*image);
    EXPECT_GT(census.clear, pixels / 3);
    EXPECT_GT(census.solid, pixels / 20);
    EXPECT_GT(census.lightSolid, 0);
    EXPECT_EQ(census.darkSolid > pixels / 100, c.outlined);
  }
  EXPECT_FALSE(MakeProceduralTexture("no such sprite"));
}

}  // namespace
}  // namespace lancer::desktop
