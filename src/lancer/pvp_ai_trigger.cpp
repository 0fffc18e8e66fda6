/*
 * Settles a touch between a computer lancer and the player's lancer. Update watches both
 * isLaunched flags and notes the game time of each launch; TryResolve compares flags and times,
 * then passes the loser to Kill or DieBy. Both set aiHasKilledThisLaunch, which blocks further
 * results until Update sees the computer lancer's flag change.
 */
#include "lancer/pvp_ai_trigger.h"

#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"

namespace lancer::lancers {

void PvpAiTrigger::Start() {
  if (player) return;
  for (PlayerArrowController* lancer : GetWorld().FindObjectsByType<PlayerArrowController>()) {
    if (!lancer->isAIObj) {
      player = engine::Ref<PlayerArrowController>(*lancer);
      return;
    }
  }
}

void PvpAiTrigger::Update() {
  const auto now = static_cast<float>(GetWorld().GetTime().GameTime());
  if (const PlayerArrowController* computer = ai.Get()) {
    if (computer->isLaunched != aiPrevLaunched) {
      if (computer->isLaunched) aiLaunchTime = now;
      // Cleared on landing as well as on launch, so a result reached while the computer lancer
      // rests does not block its next flight.
      aiHasKilledThisLaunch = false;
    }
    aiPrevLaunched = computer->isLaunched;
  }
  if (const PlayerArrowController* own = player.Get()) {
    if (own->isLaunched && !playerPrevLaunched) playerLaunchTime = now;
    playerPrevLaunched = own->isLaunched;
  }
}

void PvpAiTrigger::TryResolve(physics::Collider& otherCol) {
  PlayerArrowController* human = player.Get();
  PlayerArrowController* computer = ai.Get();
  if (!human || !computer) return;
  if (otherCol.GetComponent<PlayerArrowController>() != human) return;
  if (computer->isAIObj == human->isAIObj) return;
  if (aiHasKilledThisLaunch && !allowMultiKillsPerLaunch) return;

  const bool aiFlying = computer->isLaunched;
  const bool playerFlying = human->isLaunched;
  // With neither in flight no branch applies and the flag stays unset, so a later stay contact can
  // still decide.
  if (aiFlying && !playerFlying) {
    Kill(human);
  } else if (playerFlying && !aiFlying) {
    DieBy(human);
  } else if (aiFlying && playerFlying) {
    // Launches at 12.0 s for the computer and 11.5 s for the player kill the player. Equal times,
    // or laterLaunchWins off, reach the last branch.
    if (laterLaunchWins && aiLaunchTime > playerLaunchTime) {
      Kill(human);
    } else if (laterLaunchWins && playerLaunchTime > aiLaunchTime) {
      DieBy(human);
    } else {
      // Launched together, or no launch order to go by: both die.
      Kill(human);
      DieBy(human);
    }
  }
}

void PvpAiTrigger::Kill(PlayerArrowController* victim) {
  if (victim) victim->DieByOpponent(ai.Get());
  aiHasKilledThisLaunch = true;
}

void PvpAiTrigger::DieBy(PlayerArrowController* killer) {
  if (PlayerArrowController* computer = ai.Get()) computer->DieByOpponent(killer);
  aiHasKilledThisLaunch = true;
}

}  // namespace lancer::lancers
