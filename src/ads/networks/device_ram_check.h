#pragma once
// The memory gate for full-screen and app-open ads: a device qualifies when its total and available
// memory reach the remote thresholds, and stays qualified for the run.

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

namespace lancer::ads {

/// Main thread only.
class DeviceRamCheck : public engine::Component {
 public:
  static inline engine::InstanceSlot<DeviceRamCheck> Instance;

  /// Minimum total memory for ads, MiB (from "Other_Varibles"."Min_Total_RAM").
  float deviceMemNeeded = 0;
  /// Last measured memory, MiB.
  float totalMemoryMB = 0;
  float availableMemoryMB = 0;
  /// Minimum available memory for ads, MiB (from "Other_Varibles"."Available_RAM_Threshold").
  float No_Ads_Threshold = 0;
  /// Qualified for ads; once true, true for the run.
  bool Ram_Ok = false;

  /// Measures (on Android, unless already qualified) and sets Ram_Ok.
  void Native_RAM_Check();
  /// Recomputes Ram_Ok from the stored figures without measuring; may set it back to false.
  void RamCheck();

 protected:
  void Awake() override { Instance.Claim(*this); }
};

}  // namespace lancer::ads
