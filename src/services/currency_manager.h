#pragma once
// The player's coin balance, kept in the store under "TotalEarning" and shown in a text.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
#include "platform/render/text.h"

namespace lancer::player_services {

/// Main thread only.
class CurrencyManager : public engine::Component {
 public:
  static inline engine::InstanceSlot<CurrencyManager> Instance;

  /// Shows the balance; set in the scene.
  engine::Ref<render::Text> CurrencyText;

  /// Adds `Amount` (may be negative) to the stored balance and shows the new one. The balance is flushed
  /// at once: coins a player was granted must survive the app being killed.
  void UpdateCurrencyAmount(std::int32_t Amount);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowBalance();
};

}  // namespace lancer::player_services
