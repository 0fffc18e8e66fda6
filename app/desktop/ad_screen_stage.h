#pragma once
// Puts a booted game into the moment one of the simulated ad screens is up, for `lancer render` and
// the picture tests: the simulated SDKs and the framework's panels are driven as the game would drive
// them, then the frames run until the screen shows.

#include <memory>
#include <string>
#include <vector>

#include "content/game_boot.h"

namespace lancer::engine {
class World;
}

namespace lancer::desktop {

/// The screens that can be staged, in the order of the sheet.
const std::vector<std::string>& AdScreenNames();

/// Changes to the boot's service profile that the screen `name` needs (a form that waits for the
/// player, a device offline). False for an unknown name.
bool PrepareAdScreenBoot(const std::string& name, content::GameBoot& boot);

/// Boots `world` into the first level with `boot` and drives it to screen `name`. The ads it shows are
/// added to `keep` (the SDKs hold them weakly, as the game's controllers would hold them); keep them as
/// long as the screen is drawn. False for an unknown name. Main thread only; the world must have its
/// store set.
bool StageAdScreen(engine::World& world, content::GameBoot boot, const std::string& name,
                   std::vector<std::shared_ptr<void>>& keep);

}  // namespace lancer::desktop
