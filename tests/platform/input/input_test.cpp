#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "support/test_world.h"

namespace lancer::input {
namespace {

struct Screen {
  float width;
  float height;
};
class SameDragAtTwoResolutions : public ::testing::TestWithParam<Screen> {};

// A drag over the same share of the screen feels the same: 10 % of the height down and 5 % to the
// right, in three frames.
TEST_P(SameDragAtTwoResolutions, GivesTheSameAxes) {
  testing::TestWorld world;
  InputSystem& input = InputSystem::Of(world.World());
  const glm::vec2 size{GetParam().width, GetParam().height};
  input.SetScreenSize(size);
  input.QueueDown(size * 0.5f);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);  // landing is not a drag

  float x = 0;
  float y = 0;
  for (int frame = 1; frame <= 3; ++frame) {
    input.QueueMove(size * 0.5f + glm::vec2(size.y * 0.05f, size.y * 0.10f) * (frame / 3.0f));
    world.StepFrames(1);
    x += input.GetAxis("Mouse X");
    y += input.GetAxis("Mouse Y");
  }
  // 10 % of 1920 reference pixels is 192, times 0.05.
  EXPECT_NEAR(x, 4.8f, 1e-3f);
  EXPECT_NEAR(y, -9.6f, 1e-3f);  // screen y grows down, the axis grows up
}
INSTANTIATE_TEST_SUITE_P(Screens, SameDragAtTwoResolutions,
                         ::testing::Values(Screen{1080, 1920}, Screen{540, 960}, Screen{1440, 3120}));

TEST(InputSystemTest, PressAndReleaseAreOneFrameEventsAndReachListeners) {
  testing::TestWorld world;
  InputSystem& input = InputSystem::Of(world.World());
  std::vector<std::string> seen;
  input.pointerEvents.Subscribe([&](const PointerEvent& event) {
    seen.push_back((event.kind == PointerEvent::Kind::kDown ? "down " : "up ") +
                   std::to_string(static_cast<int>(event.position.x)));
  });

  input.QueueDown({10, 10});
  EXPECT_FALSE(input.GetMouseButtonDown(0));  // queued input waits for the next frame
  world.StepFrames(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  world.StepFrames(1);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));

  input.QueueDown({12, 10});  // a second press while held is the same touch
  input.QueueMove({30, 10});
  input.QueueUp({40, 10});
  world.StepFrames(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.PointerDelta(), glm::vec2(28, 0));
  EXPECT_EQ(input.MousePosition(), glm::vec2(40, 10));

  input.QueueDown({50, 0});  // a tap within one frame gives both events
  input.QueueUp({50, 0});
  world.StepFrames(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(seen, (std::vector<std::string>{"down 10", "up 40", "down 50", "up 50"}));

  world.StepFrames(1);
  EXPECT_EQ(input.PointerDelta(), glm::vec2(0, 0));
}

TEST(InputSystemTest, UnknownAxisReadsZeroWithAnError) {
  testing::TestWorld world;
  InputSystem& input = InputSystem::Of(world.World());
  input.QueueMove({100, 100});
  world.StepFrames(1);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_TRUE(world.Log().Contains(log::Level::kError, "Horizontal"));
}

}  // namespace
}  // namespace lancer::input
