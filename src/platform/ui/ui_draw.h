#pragma once
// The user interface as a plain list of rectangles and texts in draw order, for the render snapshot and
// the front ends.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/world.h"
#include "platform/render/ui_draw.h"

namespace lancer::ui {

/// Every live image and text under a live root canvas at `screenSizePixels`, back to front; an object with
/// both draws its image first. Fully transparent items are left out. Main thread only.
std::vector<render::UiDraw> CollectUiDraws(engine::World& world, glm::vec2 screenSizePixels);

/// Fills the render snapshot's UI section: the UI at the world's render::Screen size. Install it with
/// render::RenderSnapshotSystem::SetUiGatherer, or call it after BuildRenderSnapshot.
void GatherUi(engine::World& world, std::vector<render::UiDraw>& out);

}  // namespace lancer::ui
