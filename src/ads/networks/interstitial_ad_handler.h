#pragma once
// Holds the interstitial loading panel, so that the placements can show it and the controllers hide it.

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::engine {
class GameObject;
}

namespace lancer::ads {

/// Main thread only.
class InterstitialAdHandler : public engine::Component {
 public:
  static inline engine::InstanceSlot<InterstitialAdHandler> Instance;

  /// The panel shown while an interstitial is being prepared; set in the scene.
  engine::Ref<engine::GameObject> InterBreakPanel;

 protected:
  void Awake() override { Instance.Claim(*this); }
};

}  // namespace lancer::ads
