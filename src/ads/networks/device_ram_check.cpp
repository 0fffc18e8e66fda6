/*
 * Compares memory figures in MiB with two thresholds to decide whether ads may run. One method
 * measures first and stops early once qualified; the other judges only the stored figures.
 */
#include "ads/networks/device_ram_check.h"

#include <cmath>

#include "platform/engine/world.h"
#include "platform/services/android_bridge.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {
namespace {

// Bytes to MiB as the device reports them: single precision times 2^-20.
float ToMiB(std::int64_t bytes) {
  // 3221225472 bytes give 3072.
  return std::ldexp(static_cast<float>(bytes), -20);
}

}  // namespace

void DeviceRamCheck::Native_RAM_Check() {
  if (Ram_Ok) return;
  services::ServiceHub& hub = GetWorld().GetSystem<services::ServiceHub>();
  if (hub.Profile().platform == "Android") {
    services::AndroidBridge& android = hub.Android();
    // Each lookup may come back empty; the comparison below then uses the figures already stored.
    if (auto activity = android.CurrentActivity()) {
      if (auto manager = android.GetSystemService(*activity, "activity")) {
        if (auto memory = android.GetMemoryInfo(*manager)) {
          totalMemoryMB = ToMiB(memory->totalMem);
          availableMemoryMB = ToMiB(memory->availMem);
        }
      }
    }
  }
  Ram_Ok = totalMemoryMB >= deviceMemNeeded && availableMemoryMB >= No_Ads_Threshold;
}

void DeviceRamCheck::RamCheck() {
  Ram_Ok = deviceMemNeeded <= totalMemoryMB && availableMemoryMB >= No_Ads_Threshold;
}

}  // namespace lancer::ads
