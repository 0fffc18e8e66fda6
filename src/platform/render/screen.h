#pragma once
// The size of the surface the world is drawn on. The desktop front end sets it from its window, the
// headless runner from its settings; cameras and the user interface read it.

#include <algorithm>

#include "platform/engine/world_system.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

/// One per world (World::GetSystem<Screen>()). Pixels, origin at the bottom-left corner, y up.
/// Main thread only.
class Screen final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kRenderSnapshot;
  /// A portrait phone until a front end says otherwise.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(engine::World& /*world*/) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  /// Sizes below one pixel are raised to one, so the aspect stays finite.
  void SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
  }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace lancer::render
