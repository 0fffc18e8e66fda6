#pragma once
// Builds the frame's draw list at the end of the frame, when asked: the desktop asks every frame,
// headless runs only when a test or a tool wants a picture.

#include <functional>
#include <vector>

#include "platform/engine/world_system.h"
#include "platform/render/render_snapshot.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

/// Adds the user interface's elements to a snapshot; the UI layer installs it.
using UiDrawGatherer = std::function<void(engine::World&, std::vector<UiDraw>&)>;

/// One per world (World::GetSystem<RenderSnapshotSystem>()). Runs after every other end-of-frame system.
/// Main thread only.
class RenderSnapshotSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kRenderSnapshot;

  explicit RenderSnapshotSystem(engine::World& world) : world_(world) {}

  /// Builds one snapshot at the end of this frame.
  void Request() { requested_ = true; }
  /// Builds one at the end of every frame while on.
  void SetEveryFrame(bool everyFrame) { everyFrame_ = everyFrame; }
  bool EveryFrame() const { return everyFrame_; }
  void SetUiGatherer(UiDrawGatherer gatherer) { uiGatherer_ = std::move(gatherer); }

  /// The last snapshot built (empty, with an invalid camera, before the first). Seen through the main
  /// camera; without one the world lists stay empty and only the UI is gathered.
  const RenderSnapshot& Latest() const { return latest_; }
  /// Number of snapshots built so far.
  int BuiltCount() const { return built_; }

  void EndOfFrame() override;

 private:
  engine::World& world_;
  bool requested_ = false;
  bool everyFrame_ = false;
  int built_ = 0;
  UiDrawGatherer uiGatherer_;
  RenderSnapshot latest_;
};

}  // namespace lancer::render
