#pragma once
// The lancer's template: the bending spear, its faces and stick points, body, aim lines and hit sparks.

#include <memory>

#include "platform/engine/template.h"

namespace lancer::content {

struct GameAssets;

/// What differs between the lancers built from the one template.
struct LancerLook {
  bool isCloneObj = false;
  bool isAIObj = false;
};

/// The lancer template named "PlayerArrow". Copies are tagged "Player" on the player layer and pivot on
/// their bottom face at set-up. `assets` is kept by the template.
engine::Template LancerTemplate(std::shared_ptr<const GameAssets> assets, LancerLook look = {});

}  // namespace lancer::content
