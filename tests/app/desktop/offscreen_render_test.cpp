#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/trigonometric.hpp>

#include "content/font/ui_font.h"
#include "offscreen_renderer.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "test_scene.h"

namespace lancer::desktop {
namespace {

using L = TestSceneLayout;
constexpr int kWidth = 270;
constexpr int kHeight = 480;

glm::vec3 Rgb(const FrameImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    ADD_FAILURE() << x << "," << y << " is off the image";
    return glm::vec3(-1);
  }
  const std::uint8_t* p = image.At(x, y);
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

/// The built-in scene drawn offscreen at a small size (software rendering is slow); one context for the
/// whole suite.
class OffscreenRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto made = OffscreenRenderer::Create(kWidth, kHeight);
    ASSERT_TRUE(made) << made.GetError().message;
    renderer_ = std::move(made).Value().release();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(renderer_, nullptr);
    world_.GetSystem<render::Screen>().SetSize(kWidth, kHeight);
    BuildTestScene(world_);
    world_.StepFrame(1.0 / 60);
  }

  FrameImage Render() { return renderer_->Render(world_); }

  /// Pixel (x from the left, y from the top) where a world point shows.
  glm::ivec2 Project(glm::vec3 world) {
    const glm::vec3 screen = render::Camera::Main(world_)->WorldToScreenPoint(world);
    return {static_cast<int>(std::floor(screen.x)), kHeight - 1 - static_cast<int>(std::floor(screen.y))};
  }

  render::Material& MaterialOf(const char* object) {
    return *world_.Find(object)->GetComponent<render::MeshRenderer>()->GetMaterial();
  }

  static OffscreenRenderer* renderer_;
  engine::World world_;
};
OffscreenRenderer* OffscreenRenderTest::renderer_ = nullptr;

TEST_F(OffscreenRenderTest, ObjectsShowTheirColoursWhereTheCameraProjectsThem) {
  const FrameImage image = Render();
  struct Case {
    const char* name;
    glm::vec3 where;
    bool (*looks)(glm::vec3);
  };
  const Case cases[] = {
      {"red ball", L::kBallPosition + glm::vec3(0, 0.05f, 0),
       [](glm::vec3 c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }},
      // Emission lifts a dark base to a bright cyan.
      {"glowing ball",
       {-1.6f, 1.3f, 0.3f},
       [](glm::vec3 c) { return c.g > 0.75f && c.b > 0.75f && c.r < 0.7f; }},
      {"sky",
       {-2.5f, 4.2f, 0},
       [](glm::vec3 c) { return glm::length(c - glm::vec3(L::kClearColor)) < 0.01f; }},
  };
  for (const Case& c : cases) {
    const glm::ivec2 at = Project(c.where);
    const glm::vec3 color = Rgb(image, at.x, at.y);
    EXPECT_TRUE(c.looks(color)) << c.name << " at " << at.x << "," << at.y << ": " << color.r << " "
                                << color.g << " " << color.b;
  }
}

TEST_F(OffscreenRenderTest, LineIsAScreenSpaceRibbonOfItsWorldWidth) {
  const FrameImage image = Render();
  const glm::ivec2 at = Project({(L::kLineStartX + L::kLineEndX) * 0.5f, L::kLineY, 0});
  int covered = 0;
  for (int y = at.y - 20; y <= at.y + 20; ++y) {
    const glm::vec3 c = Rgb(image, at.x, y);
    // Orange where more than half the pixel is covered: red well above blue, unlike the sky.
    if (c.r - c.b > 0.5f * (L::kLineColor.r - L::kLineColor.b)) ++covered;
  }
  // At depth 10 a 50° camera sees 2·10·tan 25° units across the image height.
  const float expected = L::kLineWidth * kHeight / (2 * 10 * std::tan(glm::radians(25.0f)));
  EXPECT_NEAR(covered, expected, 1.0) << "expected about " << expected << " pixels";
}

TEST_F(OffscreenRenderTest, TransparentPaneBlendsOverWhatIsBehindIt) {
  // One point of the pane over the sky, one over the yellow block behind it.
  const glm::ivec2 overSky = Project(L::kPanePosition + glm::vec3(0.6f, -0.7f, -0.06f));
  const glm::ivec2 overBlock = Project(L::kBlockPosition + glm::vec3(0, -0.3f, -0.5f));
  const glm::vec4 paneColor = MaterialOf("Pane").GetColor();

  MaterialOf("Pane").SetColor({paneColor.r, paneColor.g, paneColor.b, 1});
  const FrameImage solid = Render();
  engine::GameObject* pane = world_.Find("Pane");
  pane->SetActive(false);
  const FrameImage without = Render();
  pane->SetActive(true);
  MaterialOf("Pane").SetColor(paneColor);
  const FrameImage blended = Render();

  for (const glm::ivec2 at : {overSky, overBlock}) {
    const glm::vec3 expected =
        Rgb(solid, at.x, at.y) * L::kPaneAlpha + Rgb(without, at.x, at.y) * (1 - L::kPaneAlpha);
    const glm::vec3 got = Rgb(blended, at.x, at.y);
    EXPECT_NEAR(got.r, expected.r, 0.02f) << at.x << "," << at.y;
    EXPECT_NEAR(got.g, expected.g, 0.02f) << at.x << "," << at.y;
    EXPECT_NEAR(got.b, expected.b, 0.02f) << at.x << "," << at.y;
  }
  // The block is really behind the pane, not in front of it.
  EXPECT_GT(glm::length(Rgb(blended, overBlock.x, overBlock.y) - Rgb(without, overBlock.x, overBlock.y)),
            0.1f);
}

TEST_F(OffscreenRenderTest, ContactShadowDarkensTheGroundUnderTheBallOnly) {
  const FrameImage image = Render();
  const glm::vec3 feet = L::kBallPosition + glm::vec3(0, 0.05f - L::kBallRadius, 0);
  const glm::ivec2 under = Project(feet) + glm::ivec2(0, 2);
  const glm::ivec2 aside = Project(feet + glm::vec3(-0.95f, 0, 0)) + glm::ivec2(0, 2);
  const glm::vec3 shaded = Rgb(image, under.x, under.y), lit = Rgb(image, aside.x, aside.y);
  EXPECT_LT(shaded.g, lit.g * 0.85f) << "under " << shaded.g << " aside " << lit.g;
}

TEST_F(OffscreenRenderTest, TitleTextSitsCentredInItsRectAtItsSize) {
  const FrameImage image = Render();
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int y = 0; y < kHeight / 3; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const glm::vec3 c = Rgb(image, x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {  // white glyphs on the blue sky
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
      }
    }
  }
  ASSERT_GE(maxX, 0) << "no text found";
  auto font = content::UiFont::Load();
  ASSERT_TRUE(font);
  const float scale = ui::Canvas().ScaleFactor({kWidth, kHeight});
  const float size = L::kTitleSize * scale;
  const float width = font.Value().TextWidth(L::kTitle, size);
  const float rectTop = L::kTitleTopMargin * scale, rectBottom = rectTop + 200 * scale;
  EXPECT_NEAR((minX + maxX + 1) * 0.5f, kWidth * 0.5f, 2.0f);
  EXPECT_NEAR(static_cast<float>(maxX + 1 - minX), width, width * 0.08f);
  // Capitals fill most of the ascent, and the line stays inside its rectangle.
  EXPECT_GT(static_cast<float>(maxY + 1 - minY), size * 0.55f);
  EXPECT_GE(static_cast<float>(minY), rectTop);
  EXPECT_LE(static_cast<float>(maxY), rectBottom);
}

TEST_F(OffscreenRenderTest, SameWorldRendersTheSamePixelsTwice) {
  const FrameImage first = Render();
  const FrameImage second = Render();
  EXPECT_EQ(first.rgba, second.rgba);
}

// The same shaders and calls on OpenGL ES 3.0, as a phone or browser build would run them. A context of
// its own, after the suite's one is gone.
TEST(OffscreenRenderEs, DrawsTheSceneLikeDesktopGl) {
  FrameImage images[2];
  for (int es = 0; es < 2; ++es) {
    auto made = OffscreenRenderer::Create(kWidth, kHeight, es == 1);
    ASSERT_TRUE(made) << made.GetError().message;
    engine::World world;
    world.GetSystem<render::Screen>().SetSize(kWidth, kHeight);
    BuildTestScene(world);
    world.StepFrame(1.0 / 60);
    images[es] = made.Value()->Render(world);
  }
  ASSERT_EQ(images[0].rgba.size(), images[1].rgba.size());
  int differing = 0;
  for (std::size_t i = 0; i < images[0].rgba.size(); ++i) {
    if (std::abs(images[0].rgba[i] - images[1].rgba[i]) > 8) ++differing;
  }
  EXPECT_LT(differing, static_cast<int>(images[0].rgba.size() / 200)) << "channels differing by more than 8";
}

}  // namespace
}  // namespace lancer::desktop
