// The game played through a scenario and one of its frames drawn: the frame is the run's own world at
// the chosen moment.

#include "scripted_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace lancer::desktop {
namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

/// Share of the pixels in a box (fractions of the image, from the top left) that are strongly coloured
/// (confetti, the blue enemy), not the white ground or the grey walls.
double ColouredShare(const FrameImage& image, float left, float top, float right, float bottom) {
  std::size_t coloured = 0, all = 0;
  for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y) {
    for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
      const std::uint8_t* p = image.At(x, y);
      const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
      coloured += spread > 60 ? 1 : 0;
      ++all;
    }
  }
  return static_cast<double>(coloured) / static_cast<double>(all);
}

class ScriptedRenderTest : public ::testing::Test {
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

  std::optional<ScriptedFrame> Render(
      const std::string& at,
      const std::filesystem::path& script = std::filesystem::path(LANCER_SOLUTIONS_DIR) / "Level_0.json") {
    RenderRequest request;
    request.script = script;
    if (!at.empty()) {
      EXPECT_TRUE(ParseAt(at, request)) << at;
    }
    std::ostringstream err;
    std::optional<ScriptedFrame> frame = RenderScript(request, *renderer_, err);
    EXPECT_TRUE(frame) << err.str();
    return frame;
  }

  static OffscreenRenderer* renderer_;
};
OffscreenRenderer* ScriptedRenderTest::renderer_ = nullptr;

TEST_F(ScriptedRenderTest, TheFirstLevelsSolutionIsDrawnPlayingThenWonThenAtItsEnd) {
  ASSERT_NE(renderer_, nullptr);
  const std::optional<ScriptedFrame> playing = Render("3");
  const std::optional<ScriptedFrame> won = Render("level-end");
  const std::optional<ScriptedFrame> last = Render("");
  ASSERT_TRUE(playing && won && last);

  EXPECT_NEAR(playing->drawnAt.real, 3.0, 1e-6);
  EXPECT_FALSE(playing->completeScreen || playing->failScreen || playing->drawnAt.last);
  // Half a second into the complete screen, before the level flow moves on to the next level.
  EXPECT_TRUE(won->completeScreen);
  EXPECT_FALSE(won->failScreen || won->drawnAt.last);
  EXPECT_GT(won->drawnAt.real, 5.0);
  EXPECT_EQ(won->final["game"]["levelsWon"], nlohmann::json::array({0}));
  EXPECT_TRUE(last->drawnAt.last);
  EXPECT_NEAR(last->drawnAt.real, last->final["end"]["real"].get<double>(), 1e-9);
  EXPECT_FALSE(last->completeScreen);

  // The field's middle: empty before the shot, the complete screen's confetti after the win.
  const auto middle = [](const FrameImage& image) { return ColouredShare(image, 0.2f, 0.2f, 0.8f, 0.6f); };
  // Where the enemy stands on the floor, and the right wall where the lancer lands with it on the spear.
  const auto floor = [](const FrameImage& image) { return ColouredShare(image, 0.55f, 0.76f, 0.68f, 0.9f); };
  const auto wall = [](const FrameImage& image) { return ColouredShare(image, 0.76f, 0.83f, 0.88f, 0.91f); };
  EXPECT_LT(middle(playing->image), 0.001);
  EXPECT_GT(middle(won->image), 0.005);
  EXPECT_GT(floor(playing->image), 0.15);
  EXPECT_LT(floor(won->image), 0.02);
  EXPECT_LT(wall(playing->image), 0.02);
  EXPECT_GT(wall(won->image), 0.1);
  // A run repeats exactly: the same moment draws the same pixels.
  EXPECT_EQ(Render("level-end")->image.rgba, won->image.rgba);
}

TEST_F(ScriptedRenderTest, ALostDuelIsDrawnAtItsFailScreen) {
  ASSERT_NE(renderer_, nullptr);
  const std::optional<ScriptedFrame> lost =
      Render("level-end", std::filesystem::path(LANCER_SCENARIOS_DIR) / "game_duel_lose.json");
  ASSERT_TRUE(lost);
  EXPECT_TRUE(lost->failScreen);
  EXPECT_FALSE(lost->completeScreen || lost->drawnAt.last);
  EXPECT_EQ(lost->final["game"]["levelsLost"], nlohmann::json::array({0}));
}

TEST(ScriptedRenderSprites, EverySpriteTheGameShowsHasItsShape) {
  // A renderer of its own: textures are made once per renderer, so a shared one may have made them.
  auto made = OffscreenRenderer::Create(kWidth, kHeight);
  ASSERT_TRUE(made) << made.GetError().message;
  std::unique_ptr<OffscreenRenderer> renderer = std::move(made).Value();
  const std::filesystem::path solutions(LANCER_SOLUTIONS_DIR);
  // The tutorial's hand, the crack of the landing, the aim lock's marks over the enemies.
  for (const auto& [script, at] : {std::pair{"Level_0.json", "2"}, std::pair{"Level_0.json", "level-end"},
                                   std::pair{"Level_13.json", "3"}}) {
    RenderRequest request;
    request.script = solutions / script;
    ASSERT_TRUE(ParseAt(at, request));
    std::ostringstream err;
    EXPECT_TRUE(RenderScript(request, *renderer, err)) << err.str();
  }
  EXPECT_EQ(renderer->MissingTextures(), std::vector<std::string>{});
}

TEST_F(ScriptedRenderTest, ABadScriptIsRefusedWithItsLocatedIssues) {
  ASSERT_NE(renderer_, nullptr);
  lancer::testing::TempDir dir;
  RenderRequest request;
  request.script = dir.Path() / "bad.json";
  std::ofstream(request.script)
      << "{\n  \"end\": 5,\n  \"steps\": [\n    {\"at\": 1, \"swing\": {\"angle\": \"up\"}}\n  ]\n}\n";
  std::ostringstream err;
  EXPECT_FALSE(RenderScript(request, *renderer_, err));
  EXPECT_NE(err.str().find("bad.json: cannot run this scenario"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("line 4, column"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("steps[0]"), std::string::npos) << err.str();
}

TEST(RenderAt, TakesSecondsOrTheLevelsEnd) {
  struct Case {
    const char* text;
    bool ok;
    std::optional<double> at;
    bool levelEnd;
  };
  for (const Case& c :
       {Case{"2.5", true, 2.5, false}, Case{"0", true, 0.0, false},
        Case{"level-end", true, std::nullopt, true}, Case{"-1", false, {}, false},
        Case{"2s", false, {}, false}, Case{"", false, {}, false}, Case{"nan", false, {}, false},
        Case{"inf", false, {}, false}, Case{"end", false, {}, false}}) {
    RenderRequest request;
    EXPECT_EQ(ParseAt(c.text, request), c.ok) << c.text;
    EXPECT_EQ(request.at, c.at) << c.text;
    EXPECT_EQ(request.atLevelEnd, c.levelEnd) << c.text;
  }
}

}  // namespace
}  // namespace lancer::desktop
