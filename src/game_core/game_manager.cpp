/*
 * Sets a level up for play: it picks the index, builds the level through levelSource, then applies
 * its theme, camera placement and spawn point before the lancer is switched on. IntializeData
 * drives that sequence, and the refs it stores in CurrentLevel and CurrentLevelData are what the
 * background, tutorial and last-enemy methods work from. Until they are set, those methods do
 * nothing or answer false. Awake comes earlier and touches only the instance slot, the DataManager
 * ref and the shared material colours.
 */
#include "game_core/game_manager.h"

#include "game_core/data_manager.h"
#include "game_core/level_data.h"
#include "level_objects/blue_theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/render/material.h"

namespace lancer::game_core {
namespace {

using render::Color;

constexpr Color kNeutralSlab{0.7372549f, 0.78039217f, 0.8392157f, 1};
constexpr Color kNeutralPowersCube{0.44313726f, 0.6862745f, 0.9843137f, 0.78431374f};
constexpr Color kNeutralTutorialLancer0{0, 0.47843137f, 0.8f, 0.5019608f};
constexpr Color kNeutralTutorialLancer1{0, 0.47843137f, 0.8f, 0.23529412f};
constexpr Color kThemedPowersCube{1, 0.94509804f, 0.09803922f, 0.78431374f};
constexpr Color kThemedTutorialLancer{1, 1, 1, 0.39215687f};

// Slab colour and background index of each theme.
struct ThemeRow {
  BgChange theme;
  Color slab;
  int background;
};
constexpr ThemeRow kThemes[] = {
    {BgChange::White, {0.7372549f, 0.78039217f, 0.8392157f, 1}, 0},
    {BgChange::Blue, {0.3529412f, 0.78039217f, 1, 1}, 1},
    {BgChange::Green, {0.22745098f, 0.6784314f, 0.64705884f, 1}, 2},
    {BgChange::Purple, {0.3764706f, 0.54901963f, 0.9843137f, 1}, 3},
    {BgChange::Yellow, {0.8901961f, 0.7372549f, 0.48235294f, 1}, 4},
};

std::string NotFound(int index, const std::string& reason) {
  return std::string(GameManager::kLevelNotFound) + " (Level_" + std::to_string(index) + ": " + reason + ")";
}

void SetColour(const std::shared_ptr<render::Material>& material, Color colour) {
  if (material) material->SetColor(colour);
}

}  // namespace

// Invoke in IstutorialLevel finds the method by this string, so both spellings must stay the same.
GameManager::GameManager() { BindMethod("TapControllerButtonOn", &GameManager::TapControllerButtonOn); }

bool GameManager::ThemedLook() const {
  return level_objects::BlueThemeOn();
}

void GameManager::Awake() {
  Instance.Claim(*this);
  if (DataManager* data = DataManager::Instance.Get()) _dataManager = engine::Ref<DataManager>(*data);
  ApplyNeutralOrThemedColours();
}

// The themed branch leaves SlabMaterial alone, because its colour depends on the level and is set
// later by UpdateBg.
void GameManager::ApplyNeutralOrThemedColours() {
  if (!ThemedLook()) {
    SetColour(SlabMaterial, kNeutralSlab);
    SetColour(PowersCubeMaterial, kNeutralPowersCube);
    if (TutorialLancerMaterials.size() > 0) SetColour(TutorialLancerMaterials[0], kNeutralTutorialLancer0);
    if (TutorialLancerMaterials.size() > 1) SetColour(TutorialLancerMaterials[1], kNeutralTutorialLancer1);
    return;
  }
  SetColour(PowersCubeMaterial, kThemedPowersCube);
  for (const auto& material : TutorialLancerMaterials) SetColour(material, kThemedTutorialLancer);
}

Result<engine::Ref<engine::GameObject>> GameManager::CreateLevel(int index) {
  if (!levelSource) return Error{"the scene gives no level source"};
  return levelSource(GetWorld(), index);
}

// With totalLevels 10, a stored 9 is returned as it is, while 10 or -1 leads to a random draw
// starting at 1. With one level or none the result is 0, which also avoids drawing from an empty
// range.
int GameManager::ChooseLevel(int n) {
  if (n >= 0 && n < totalLevels) return n;
  // Every authored level has been played: any level but the first, which teaches the controls.
  if (totalLevels <= 1) return 0;
  return GetWorld().GetRandom().Range(1, totalLevels);
}

// Looks for the DataManager again, since Awake may have run before one existed; without one, the
// stored index counts as 0.
void GameManager::IntializeData() {
  if (!_dataManager.Get()) {
    if (DataManager* data = GetWorld().FindFirstObjectByType<DataManager>(true)) {
      _dataManager = engine::Ref<DataManager>(*data);
    }
  }
  const int stored = _dataManager.Get() ? _dataManager->currentLevelNo : 0;
  currentLevelNo_ = ChooseLevel(stored);

  Result<engine::Ref<engine::GameObject>> level = CreateLevel(currentLevelNo_);
  // Index 0 is excluded because retrying the level that has just failed would gain nothing.
  if (!level.Ok() && currentLevelNo_ != 0) {
    // A broken level file must not leave the player with no level: report it and play the first one.
    log::Error(NotFound(currentLevelNo_, level.GetError().message + "; playing the first level instead"));
    currentLevelNo_ = 0;
    level = CreateLevel(0);
  }
  if (!level.Ok()) {
    log::Error(NotFound(currentLevelNo_, level.GetError().message));
    return;
  }
  engine::GameObject* root = level.Value().Get();
  LevelData* data = root ? root->GetComponent<LevelData>() : nullptr;
  if (!data) {
    log::Error(NotFound(currentLevelNo_, "its root has no LevelData"));
    return;
  }
  // Stored only once the root and its LevelData are both known to exist, and before activation, so
  // the refs are already valid when the level's objects become active.
  CurrentLevel = engine::Ref<engine::GameObject>(*root);
  CurrentLevelData = engine::Ref<LevelData>(*data);
  root->SetActive(true);

  // Must come before the scaling below: UpdateBg can point envBg at another background, and that
  // one has to receive the level's scale.
  if (ThemedLook()) UpdateBg();

  if (data->isBgScaleChange) {
    if (engine::Transform* camPos = data->camPos.Get()) {
      if (engine::Transform* background = envBg.Get()) background->SetLocalScale(camPos->LocalScale());
      if (engine::Transform* camera = cam.Get()) camera->SetPosition(camPos->Position());
    }
  }

  // Moved to the spawn point while still waiting to be activated; if the level has no SpawnPos,
  // the lancer is activated where it stands.
  if (engine::Transform* lancer = playerArrow.Get()) {
    if (engine::Transform* spawn = data->SpawnPos.Get()) {
      lancer->SetPosition(spawn->Position());
      lancer->SetRotation(spawn->Rotation());
    }
    lancer->GetGameObject().SetActive(true);
  }
  IstutorialLevel();
}

// The first background goes off before the theme's own goes on, so a theme with index 0 simply
// gets the first one back. A theme missing from kThemes also ends at index 0, with the slab colour
// unchanged.
void GameManager::UpdateBg() {
  LevelData* data = CurrentLevelData.Get();
  if (!data) return;
  if (!AllBg.empty()) {
    if (engine::GameObject* first = AllBg[0].Get()) first->SetActive(false);
  }
  int index = 0;
  for (const ThemeRow& row : kThemes) {
    if (row.theme == data->bgChange) {
      SetColour(SlabMaterial, row.slab);
      index = row.background;
    }
  }
  if (index < static_cast<int>(AllBg.size())) {
    if (engine::GameObject* background = AllBg[static_cast<std::size_t>(index)].Get()) {
      background->SetActive(true);
      envBg = engine::Ref<engine::Transform>(background->GetTransform());
    }
  }
}

// Takes the touch area away while the tutorial appears; the delayed call is what brings it back.
void GameManager::IstutorialLevel() {
  LevelData* data = CurrentLevelData.Get();
  if (!data || !data->isTutorial) return;
  if (engine::GameObject* tutorial = data->Tutotial.Get()) tutorial->SetActive(true);
  if (engine::GameObject* touchArea = tapControlerButton.Get()) touchArea->SetActive(false);
  Invoke("TapControllerButtonOn", 1.5f);
  if (markLancerTutorial) markLancerTutorial();
}

void GameManager::TapControllerButtonOn() {
  if (engine::GameObject* touchArea = tapControlerButton.Get()) touchArea->SetActive(true);
}

bool GameManager::CheckLastEnemy() {
  LevelData* data = CurrentLevelData.Get();
  if (!data) return false;
  return data->CountEnemyDown();
}

// Reads the counter without changing it, whereas CheckLastEnemy goes through CountEnemyDown.
bool GameManager::CheckLastEnemyForPlayer() const {
  const LevelData* data = CurrentLevelData.Get();
  return data && data->EnemyCounter <= 0;
}

}  // namespace lancer::game_core
