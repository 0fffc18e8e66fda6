#pragma once
// A scene for `lancer render --scene enemies`: the enemy kind in every condition side by side – alive,
// scared, frozen, and dead by a normal, a fire and an electric kill.

#include "platform/engine/world.h"

namespace lancer::desktop {

/// Builds the showcase into `world`; the conditions are applied on its second frame, once every enemy
/// has started. Main thread only.
void BuildEnemyShowcase(engine::World& world);

}  // namespace lancer::desktop
