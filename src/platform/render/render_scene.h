#pragma once
// The world's register of renderers and cameras, so that drawing and camera look-ups walk short lists
// rather than every object.

#include <vector>

#include "platform/engine/world_system.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

class Camera;
class Renderer;

/// One per world (World::GetSystem<RenderScene>()). Components add themselves when they wake and leave
/// when destroyed; lists keep that order. Main thread only.
class RenderScene final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kRenderSnapshot;

  explicit RenderScene(engine::World& /*world*/) {}

  void Add(Renderer& renderer) { renderers_.push_back(&renderer); }
  void Remove(Renderer& renderer) { Erase(renderers_, &renderer); }
  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera) { Erase(cameras_, &camera); }

  /// Every awake renderer, visible or not, in the order they woke.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
};

}  // namespace lancer::render
