#pragma once
// The duel trigger of a computer lancer: when the player's lancer touches it, whichever of the two is in
// flight kills the other; with both in flight the later launch wins.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/contact_listener.h"

namespace lancer::lancers {

class PlayerArrowController;

/// On a trigger collider that moves with its computer lancer `ai` (a child of it in the levels). Its
/// launch bookkeeping runs every frame in Update; contacts resolve in the fixed step. Main thread.
class PvpAiTrigger : public engine::Component, public physics::ContactListener {
 public:
  /// Game time of a lancer that has not launched since the trigger started.
  static constexpr float kNeverLaunched = -999;

  /// With both lancers in flight, the later launch wins; otherwise both die.
  bool laterLaunchWins = true;
  /// The trigger may resolve more than once during one launch of the computer lancer.
  bool allowMultiKillsPerLaunch = false;
  /// The computer lancer this trigger belongs to.
  engine::Ref<PlayerArrowController> ai;
  /// The player's lancer; when unset at start, the first lancer of the scene that is not computer-driven.
  engine::Ref<PlayerArrowController> player;
  bool aiPrevLaunched = false;
  bool playerPrevLaunched = false;
  float aiLaunchTime = kNeverLaunched;      // s of game time
  float playerLaunchTime = kNeverLaunched;  // s of game time
  /// The trigger has resolved during the computer lancer's current launch.
  bool aiHasKilledThisLaunch = false;

  /// Decides the duel when `otherCol` belongs to `player`.
  void TryResolve(physics::Collider& otherCol);
  /// `victim` dies at the hands of `ai`.
  void Kill(PlayerArrowController* victim);
  /// `ai` dies at the hands of `killer`.
  void DieBy(PlayerArrowController* killer);

  void OnTriggerEnter(physics::Collider& other) override { TryResolve(other); }
  void OnTriggerStay(physics::Collider& other) override { TryResolve(other); }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace lancer::lancers
