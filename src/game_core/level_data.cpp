#include "game_core/level_data.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace lancer::game_core {

LevelData::LevelData() { BindMethod("AIPlayersON", &LevelData::AIPlayersON); }

void LevelData::Start() {
  if (engine::Transform* spawn = SpawnPos.Get()) spawn->GetGameObject().SetActive(false);
  Invoke("AIPlayersON", 0.5f);
}

void LevelData::AIPlayersON() {
  for (const auto& ai : AiPlayers) {
    if (engine::GameObject* lancer = ai.Get()) lancer->SetActive(true);
  }
}

}  // namespace lancer::game_core
