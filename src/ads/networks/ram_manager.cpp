#include "ads/networks/ram_manager.h"

#include <charconv>
#include <string>

#include "ads/networks/device_ram_check.h"

namespace lancer::ads {
namespace {

std::string Shortest(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

void Show(const engine::Ref<render::Text>& field, const std::string& text) {
  if (render::Text* label = field.Get()) label->text = text;
}

}  // namespace

engine::Routine RamManager::ShowRam() {
  co_await engine::WaitForSeconds(3);
  DeviceRamCheck* memory = DeviceRamCheck::Instance.Get();
  if (!memory) co_return;
  memory->Native_RAM_Check();
  Show(TotalRAM, "Total RAM: " + Shortest(memory->totalMemoryMB) + " MB");
  Show(AvailableRAM, "Available RAM: " + Shortest(memory->availableMemoryMB) + " MB");
  Show(RAMNeeded, "RAM Needed: " + Shortest(memory->deviceMemNeeded) + " MB");
  Show(RAMThreshold, "Min RAM For Ads: " + Shortest(memory->No_Ads_Threshold) + " MB");
}

}  // namespace lancer::ads
