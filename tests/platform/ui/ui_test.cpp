#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_snapshot_system.h"
#include "platform/render/screen.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

namespace lancer::ui {
namespace {

using engine::GameObject;

GameObject& Element(engine::World& world, const char* name, GameObject& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
  GameObject& object = world.CreateObject(name, &parent.GetTransform());
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = sizeDelta;
  return object;
}

void ExpectRect(const Rect& rect, glm::vec4 expected) {
  EXPECT_NEAR(rect.min.x, expected.x, 1e-3f);
  EXPECT_NEAR(rect.min.y, expected.y, 1e-3f);
  EXPECT_NEAR(rect.size.x, expected.z, 1e-3f);
  EXPECT_NEAR(rect.size.y, expected.w, 1e-3f);
}

struct LayoutCase {
  glm::vec2 screen;
  float match;
  glm::vec4 corner;  // pixels: x, y (top left), width, height
  glm::vec4 bar;
};
class CanvasLayout : public ::testing::TestWithParam<LayoutCase> {};

// A button pinned 20/30 units from the top right corner and a bar stretched along the bottom, inset 50.
TEST_P(CanvasLayout, PlacesAnchoredAndStretchedElements) {
  testing::TestWorld test;
  engine::World& world = test.World();
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>().matchWidthOrHeight = GetParam().match;
  GameObject& corner = Element(world, "Corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  GameObject& bar = Element(world, "Bar", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 150});
  UiSystem& ui = UiSystem::Of(world);
  ExpectRect(ui.ScreenRectOf(corner, GetParam().screen), GetParam().corner);
  ExpectRect(ui.ScreenRectOf(bar, GetParam().screen), GetParam().bar);
}
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasLayout,
    ::testing::Values(LayoutCase{{1080, 1920}, 0.5f, {860, 30, 200, 100}, {50, 1720, 980, 150}},
                      LayoutCase{{540, 960}, 0.5f, {430, 15, 100, 50}, {25, 860, 490, 75}},
                      LayoutCase{{1080, 2400}, 0, {860, 30, 200, 100}, {50, 2200, 980, 150}},
                      LayoutCase{{1080, 2400}, 1, {805, 37.5f, 250, 125}, {62.5f, 2150, 955, 187.5f}}));

TEST(CanvasTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
  Canvas canvas;
  canvas.matchWidthOrHeight = 0.5f;
  // Twice as wide and half as tall as the reference: the two pulls cancel.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({2160, 960}), 1);
  canvas.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({2160, 960}), 2);
  canvas.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({2160, 960}), 0.5f);
}

TEST(CanvasTest, LocalScaleShrinksAnElementAndItsChildrenAboutThePivot) {
  testing::TestWorld test;
  engine::World& world = test.World();
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  GameObject& panel =
      Element(world, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject& fill = world.CreateObject("Fill", &panel.GetTransform());
  fill.AddComponent<RectTransform>().StretchToParent();
  fill.AddComponent<render::Text>().text = "LVL 1";
  ExpectRect(UiSystem::Of(world).ScreenRectOf(fill, {1080, 1920}), {440, 910, 200, 100});
  const std::vector<render::UiDraw> draws = CollectUiDraws(world, {540, 960});
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].fontSize, 40 * 0.5f * 0.5f);
}

// One screen: a full-screen touch area; a restart button with a label; a cover image over the button's
// right half; a second canvas in front whose badge over the button's left edge lets touches through.
class HitTest : public ::testing::Test {
 protected:
  HitTest() {
    engine::World& world = test_.World();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& touch = Element(world, "Touch", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    touch.AddComponent<render::Image>().color = {0, 0, 0, 0};
    touchArea_ = &touch.AddComponent<TouchArea>();
    // Button: x 100..300, y (screen) 100..200.
    GameObject& restart = Element(world, "Restart", canvas, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 100});
    restart.AddComponent<render::Image>();
    button_ = &restart.AddComponent<Button>();
    GameObject& label = world.CreateObject("Label", &restart.GetTransform());
    label.AddComponent<render::Text>().raycastTarget = true;
    // Cover: x 200..300, same height.
    Element(world, "Cover", canvas, {0, 1}, {0, 1}, {0, 1}, {200, -100}, {100, 100})
        .AddComponent<render::Image>();

    GameObject& front = world.CreateObject("Front");
    front.AddComponent<Canvas>().sortingOrder = 1;
    Element(world, "Badge", front, {0, 1}, {0, 1}, {0, 1}, {80, -80}, {60, 60})
        .AddComponent<render::Image>()
        .raycastTarget = false;

    button_->onClick.Subscribe([this] { journal_.push_back("click"); });
    touchArea_->onPointerDown.Subscribe([this](const input::PointerEvent&) { journal_.push_back("down"); });
    touchArea_->onPointerUp.Subscribe([this](const input::PointerEvent&) { journal_.push_back("up"); });
  }

  void Tap(glm::vec2 down, glm::vec2 up) {
    input::InputSystem& input = input::InputSystem::Of(test_.World());
    input.QueueDown(down);
    test_.StepFrames(1);
    input.QueueUp(up);
    test_.StepFrames(1);
  }
  std::string Hit(glm::vec2 at) {
    GameObject* hit = UiSystem::Of(test_.World()).HitTest(at, {1080, 1920});
    return hit ? hit->Name() : "none";
  }

  testing::TestWorld test_;
  Button* button_ = nullptr;
  TouchArea* touchArea_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(HitTest, FrontmostRaycastTargetWins) {
  EXPECT_EQ(Hit({150, 150}), "Label");  // the label is the button's last child, drawn over it
  EXPECT_EQ(Hit({250, 150}), "Cover");
  EXPECT_EQ(Hit({110, 110}), "Label");  // the front canvas's badge is no raycast target
  EXPECT_EQ(Hit({600, 1000}), "Touch");
  test_.World().Find("Cover")->SetActive(false);
  EXPECT_EQ(Hit({250, 150}), "Label");
}

TEST_F(HitTest, ButtonTakesItsTouchAndClicksOnReleaseOverIt) {
  Tap({150, 150}, {160, 150});   // through the label to the button
  Tap({150, 150}, {600, 1000});  // released elsewhere: no click
  Tap({250, 150}, {250, 150});   // the cover hides the button's right half, also from the touch area
  EXPECT_EQ(journal_, (std::vector<std::string>{"click"}));
}

TEST_F(HitTest, TouchAreaGetsPressAndReleaseWhereverTheReleaseLands) {
  Tap({600, 1000}, {150, 150});  // released over the button: the touch area gets it, no click
  EXPECT_EQ(journal_, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(touchArea_->IsPressed());
}

TEST_F(HitTest, NonInteractableButtonSwallowsTheTouch) {
  button_->interactable = false;
  Tap({150, 150}, {150, 150});
  EXPECT_TRUE(journal_.empty());
  button_->interactable = true;
  button_->SetEnabled(false);  // its image still blocks what is behind it
  Tap({150, 150}, {150, 150});
  EXPECT_TRUE(journal_.empty());
  button_->GetGameObject().SetActive(false);  // a hidden button lets the touch through
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(journal_, (std::vector<std::string>{"down", "up"}));
}

TEST_F(HitTest, DrawListIsBackToFrontAndSkipsInvisible) {
  test_.World().Find("Label")->GetComponent<render::Text>()->text = "Restart";
  const std::vector<render::UiDraw> draws = CollectUiDraws(test_.World(), {540, 960});
  std::vector<std::string> order;
  for (const render::UiDraw& item : draws)
    order.push_back(item.kind == render::UiDrawKind::kText ? item.text : std::to_string(item.depth));
  // Touch is transparent; then the button, its label, the cover, the badge of the front canvas.
  EXPECT_EQ(order, (std::vector<std::string>{"0", "Restart", "2", "3"}));
  EXPECT_EQ(draws[3].position, glm::vec2(40, 40));
  EXPECT_EQ(draws[3].size, glm::vec2(30, 30));
}

// The render snapshot carries the UI as laid out at the world's screen size, in the same pixels as the
// pointer (origin top left).
TEST(UiSnapshot, TheSnapshotsUiListIsTheUiAtTheScreensSize) {
  testing::TestWorld test;
  engine::World& world = test.World();
  world.GetSystem<render::Screen>().SetSize(540, 960);
  GameObject& camera = world.CreateObject("Main Camera");
  camera.SetTag(render::Camera::kMainCameraTag);
  camera.AddComponent<render::Camera>();
  GameObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  GameObject& label = Element(world, "Label", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 100});
  label.AddComponent<render::Text>().text = "LVL 3";
  auto& snapshots = world.GetSystem<render::RenderSnapshotSystem>();
  snapshots.SetUiGatherer(GatherUi);
  snapshots.Request();
  test.StepFrames(1);
  ASSERT_EQ(snapshots.Latest().ui.size(), 1u);
  const render::UiDraw& draw = snapshots.Latest().ui[0];
  EXPECT_EQ(draw.text, "LVL 3");
  EXPECT_NEAR(draw.position.y, 50, 0.01);  // 100 canvas units below the top at half scale
  EXPECT_NEAR(draw.size.x, 200, 0.01);
}

}  // namespace
}  // namespace lancer::ui
