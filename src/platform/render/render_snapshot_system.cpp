/*
 * Rebuilds the latest snapshot at the end of a frame when asked, through the main camera, or
 * leaves the world lists empty without one, then adds the user interface.
 */
#include "platform/render/render_snapshot_system.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/render/camera.h"

namespace lancer::render {
void RenderSnapshotSystem::EndOfFrame() {
  if (!requested_ && !everyFrame_) return;
  requested_ = false;
  if (Camera* camera = Camera::Main(world_)) {
    BuildRenderSnapshot(world_, *camera, latest_);
  } else {
    latest_.Clear();
    latest_.frame = world_.GetTime().FrameCount();
  }
  if (uiGatherer_) {
    uiGatherer_(world_, latest_.ui);
    // World texts already in the list have depth -1 and so stay beneath elements starting at 0;
    // equal depths keep their gathering order.
    std::stable_sort(latest_.ui.begin(), latest_.ui.end(),
                     [](const UiDraw& a, const UiDraw& b) { return a.depth < b.depth; });
  }
  ++built_;
}

}  // namespace lancer::render
