#pragma once
// Meshes that every copy of a kind draws alike, built once per process and then shared read-only: each
// level load would otherwise build the same enemy parts, spears and boxes again. Any thread.

#include <glm/vec3.hpp>

#include "content/meshes/enemy_parts.h"
#include "content/meshes/spear.h"
#include "platform/render/mesh.h"

namespace lancer::content {

/// MakeEnemyPart(part), shared.
render::MeshPtr SharedEnemyPart(EnemyPart part);
/// MakeSpear(def), shared per distinct def.
render::MeshPtr SharedSpear(const SpearDef& def = {});
/// MakeRoundedBox(size, radius, segments), shared per distinct arguments.
render::MeshPtr SharedRoundedBox(glm::vec3 size, float radius, int segments = 4);
/// MakeSphere(radius, slices, stacks), shared per distinct arguments.
render::MeshPtr SharedSphere(float radius, int slices = 24, int stacks = 16);

}  // namespace lancer::content
