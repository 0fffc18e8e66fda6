#pragma once
// The physics debug view (F2): every collider's outline and each lancer's aim rays with their hits,
// projected by the main camera and drawn over the scene.

#include <glm/vec2.hpp>

#include "overlay.h"

namespace lancer::engine {
class World;
}

namespace lancer::desktop {

/// Adds the view to `overlay` for a `size` pixel target (the world's Screen must be that size). Triggers
/// are yellow, bodies that move cyan, static colliders green; the aim rays magenta with a disc at each
/// hit and the normal there. Main thread only.
void DrawPhysicsView(engine::World& world, glm::vec2 size, Overlay& overlay);

}  // namespace lancer::desktop
