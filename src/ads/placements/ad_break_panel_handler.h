#pragma once
// Times the ad-break cycle of free mode: every "AdBreak_Interstitial"."AdBreakPanelTimer" seconds of
// real time it opens the ad-break panel, whose own countdown then asks the hub for the interstitial.

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::engine {
class GameObject;
}

namespace lancer::ads {

/// The hub starts and stops the cycle (RemoteValues::Start_FreeMode_RandomAdBreak and
/// Stop_FreeMode_RandomAdBreak). Counts real time, so slow motion and a paused game do not hold it.
/// Main thread only.
class AdBreakPanelHandler : public engine::Component {
 public:
  /// The first handler created.
  static inline engine::InstanceSlot<AdBreakPanelHandler> Instance;

  // ---- Configured: set in the scene ----
  /// The ad-break panel, carrying an AdBreakHandler; shown when a break is due.
  engine::Ref<engine::GameObject> AdBreakPanel;

  // ---- State ----
  /// Seconds between breaks.
  float timeToCompleteAdBreak = 0;
  /// The cycle may count; off while a panel is up.
  bool AutoAdShow = false;
  /// The cycle is enabled.
  bool CanShowAd = false;
  /// Real seconds counted in the current cycle.
  float currentTimeAdBreak = 0;
  /// The cycle has been started.
  bool timerStartedAdBreak = false;

  /// Starts the cycle with the document's "AdBreakPanelTimer".
  void Start_AdBreak_Timer();
  /// Stops the cycle; a panel already up still finishes its countdown.
  void Stop_AdBreak_Timer();
  /// Lets the cycle count again from zero.
  void ResetTimerAdBreak();

 protected:
  void Awake() override { Instance.Claim(*this); }
  /// Disables the cycle: one started before this handler's first frame must be started again.
  void Start() override;
  void Update() override;
};

}  // namespace lancer::ads
