/*
 * Waits three seconds, then has the DeviceRamCheck instance run its check and writes four of its
 * figures to the labels.
 */
#include "ads/networks/ram_manager.h"

#include <string>

#include "ads/networks/device_ram_check.h"
#include "platform/util/text.h"

namespace lancer::ads {
namespace {

void Show(const engine::Ref<render::Text>& field, const std::string& text) {
  // An empty reference skips only its own label; the others are still filled.
  if (render::Text* label = field.Get()) label->text = text;
}

}  // namespace

engine::Routine RamManager::ShowRam() {
  co_await engine::WaitForSeconds(3);
  // Looked up after the wait; without an instance the labels keep their text.
  DeviceRamCheck* memory = DeviceRamCheck::Instance.Get();
  if (!memory) co_return;
  memory->Native_RAM_Check();
  Show(TotalRAM, "Total RAM: " + ShortestText(memory->totalMemoryMB) + " MB");
  Show(AvailableRAM, "Available RAM: " + ShortestText(memory->availableMemoryMB) + " MB");
  Show(RAMNeeded, "RAM Needed: " + ShortestText(memory->deviceMemNeeded) + " MB");
  Show(RAMThreshold, "Min RAM For Ads: " + ShortestText(memory->No_Ads_Threshold) + " MB");
}

}  // namespace lancer::ads
