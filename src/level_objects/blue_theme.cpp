#include "level_objects/theme_test.h"

#include "ads/placements/remote_values.h"

namespace lancer::level_objects {

bool BlueThemeOn() {
  const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
  return hub && hub->ThemeChangeValue == "Blue";
}

}  // namespace lancer::level_objects
