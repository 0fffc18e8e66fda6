/*
 * Compares the hub's remote theme with "Blue", case included; no hub gives false.
 */
#include "level_objects/blue_theme.h"

#include "ads/placements/remote_values.h"

namespace lancer::level_objects {

bool BlueThemeOn() {
  const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
  return hub && hub->ThemeChangeValue == "Blue";
}

}  // namespace lancer::level_objects
