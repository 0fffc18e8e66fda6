#pragma once
// A small gameplay scene for enemy tests: the sound, level-flow and camera objects the enemy reaches, a
// level root, and enemies built by code with every part an enemy's death touches.

#include <memory>
#include <string>
#include <vector>

#include "game_core/level_data.h"
#include "level_objects/balloon_release.h"
#include "level_objects/enemy.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace lancer::presentation {
class SoundManager;
class UIManager;
class CameraZoomAndFocus;
}  // namespace lancer::presentation

namespace lancer::level_objects::testing {

/// Counts the releases an enemy asks of its balloons.
class CountingBalloons : public engine::Component, public BalloonRelease {
 public:
  int releases = 0;
  void ReleaseAllBalloons() override { ++releases; }
};

/// Optional parts of one enemy.
struct EnemyOptions {
  bool shield = false;
  bool ownRigidBody = false;
  bool dependent = false;
  bool balloons = false;
  bool doParentNull = false;
  bool dontShock = false;
  bool bigParticle = false;
  bool hat = true;
};

class EnemyScene {
 public:
  static constexpr const char* kKillSounds[] = {"Kill", "KillFire", "KillByFire", "KillLightining",
                                                "KillByLightining"};

  EnemyScene();

  lancer::testing::TestWorld run;
  engine::World& World() { return run.World(); }
  game_core::LevelData& Level() { return *level_; }
  presentation::SoundManager& Sound() { return *sound_; }
  presentation::UIManager& Ui() { return *ui_; }
  presentation::CameraZoomAndFocus& Zoom() { return *zoom_; }

  /// An enemy under the level root at `x` on the play plane. Collect afterwards (StartLevel).
  Enemy& AddEnemy(const std::string& name, float x, EnemyOptions options = {});
  /// Sets the counter, runs the level's start and lets a frame pass.
  void StartLevel(int counter);
  /// Times `clip` was started so far.
  int Played(const std::string& clip);
  /// One-shots sounding now on the main effects source and on the chain-effect source.
  int OnMain() const;
  int OnEffect() const;
  /// Objects named `name` that exist now.
  int Count(const std::string& name);
  /// What the lancer does to an enemy it skewers before killing it.
  static void Skewer(Enemy& enemy);

  int enemyLayer = -1;
  int lightLayer = -1;

 private:
  lancer::testing::TempDir dir_;
  std::unique_ptr<store::PrefsStore> prefs_;
  presentation::SoundManager* sound_ = nullptr;
  presentation::UIManager* ui_ = nullptr;
  presentation::CameraZoomAndFocus* zoom_ = nullptr;
  game_core::LevelData* level_ = nullptr;
};

}  // namespace lancer::level_objects::testing
