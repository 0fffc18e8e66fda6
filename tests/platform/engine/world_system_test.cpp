// World systems: one instance per type, run in their order, and one created during a pass joins from
// the next pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace lancer::engine {
namespace {

std::vector<std::string> gRan;

struct Middle final : WorldSystem {
  static constexpr SystemOrder kStepOrder = SystemOrder::kPhysics;
  explicit Middle(World&) {}
  void FrameUpdate() override { gRan.push_back("middle"); }
  void EndOfFrame() override { gRan.push_back("middle-end"); }
};

struct Last final : WorldSystem {
  static constexpr SystemOrder kStepOrder = SystemOrder::kAudio;
  explicit Last(World&) {}
  void FrameUpdate() override { gRan.push_back("last"); }
};

// Creates Middle from inside its own pass, the way a system's first GetSystem call does.
struct First final : WorldSystem {
  static constexpr SystemOrder kStepOrder = SystemOrder::kInput;
  explicit First(World& owner) : world(owner) {}
  void FrameUpdate() override {
    gRan.push_back("first");
    world.GetSystem<Middle>();
  }
  World& world;
};

TEST(WorldSystems, RunInTheirOrderAndOneCreatedDuringAPassJoinsFromTheNextPass) {
  gRan.clear();
  World world;
  Last& last = world.GetSystem<Last>();
  world.GetSystem<First>();
  EXPECT_EQ(&world.GetSystem<Last>(), &last);

  world.StepFrame(1.0 / 60);
  EXPECT_EQ(gRan, (std::vector<std::string>{"first", "last", "middle-end"}))
      << "created in the frame pass, it misses that pass and runs from the next (end of frame)";
  gRan.clear();
  world.StepFrame(1.0 / 60);
  EXPECT_EQ(gRan, (std::vector<std::string>{"first", "middle", "last", "middle-end"}));
  EXPECT_EQ(&world.GetSystem<Middle>(), &world.GetSystem<Middle>());
}

}  // namespace
}  // namespace lancer::engine
