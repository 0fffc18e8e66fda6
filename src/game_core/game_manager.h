#pragma once
// The gameplay scene's game state: which level to play, creating and theming it, placing the player's
// lancer and starting the level's tutorial; and the finger's state on the play area.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_core/game_feedback.h"
#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/util/result.h"

namespace lancer::render {
class Material;
}

namespace lancer::game_core {

class DataManager;
class LevelData;

/// Creates level `index` (zero-based) in a world and returns its root, which holds a LevelData; or an
/// error saying why it could not (missing, unreadable).
using LevelSource = std::function<Result<engine::Ref<engine::GameObject>>(engine::World& world, int index)>;

/// One per gameplay scene. Main thread only.
class GameManager : public engine::Component {
 public:
  static inline engine::InstanceSlot<GameManager> Instance;
  static constexpr const char* kLevelNotFound = "Level Prefab not found in Resources/Levels!";

  engine::Ref<DataManager> _dataManager;
  /// The scene's screens (its UIManager); the level objects reach them through GameFeedback.
  engine::Ref<LevelScreens> _UiManager;
  /// Number of authored levels.
  int totalLevels = 0;
  engine::Ref<engine::GameObject> CurrentLevel;
  engine::Ref<LevelData> CurrentLevelData;
  /// The lancer template that multiplier gates copy.
  engine::Template playerTemplate;
  /// The player's lancer, inactive until the level is placed.
  engine::Ref<engine::Transform> playerArrow;
  engine::Ref<engine::Transform> envBg;
  engine::Ref<engine::Transform> cam;
  /// The full-screen touch area over the play field.
  engine::Ref<engine::GameObject> tapControlerButton;
  /// A finger is down on the touch area.
  bool OnFingerStatus = false;
  /// The five theme backgrounds, by BgChange.
  std::vector<engine::Ref<engine::GameObject>> AllBg;
  std::shared_ptr<render::Material> SlabMaterial;
  std::shared_ptr<render::Material> PowersCubeMaterial;
  std::vector<std::shared_ptr<render::Material>> TutorialLancerMaterials;
  /// Where levels come from (the scene sets it).
  LevelSource levelSource;
  /// Set on the player's lancer when the level has a tutorial; the lancer hides the tutorial at its
  /// first touch.
  std::function<void()> markLancerTutorial;

  GameManager();

  /// Chooses, creates and places the level for the stored index.
  void IntializeData();
  void UpdateBg();
  void IstutorialLevel();
  void TapControllerButtonOn();
  void OnPointerDownEvent() { OnFingerStatus = true; }
  void OnPointerUpEvent() { OnFingerStatus = false; }
  /// Decrements the enemy counter; true when the level is now won.
  bool CheckLastEnemy();
  bool CheckLastEnemyForPlayer() const;

  /// Index of the level asset actually loaded; -1 before a level was loaded.
  int CurrentLevelNo() const { return currentLevelNo_; }
  /// The level a stored index `n` plays: `n` itself while levels remain, afterwards a random level other
  /// than the first (the first when it is the only one).
  int ChooseLevel(int n);

 protected:
  void Awake() override;

 private:
  bool ThemedLook() const;
  Result<engine::Ref<engine::GameObject>> CreateLevel(int index);
  void ApplyNeutralOrThemedColours();

  int currentLevelNo_ = -1;
};

}  // namespace lancer::game_core
