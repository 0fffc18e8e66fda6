#pragma once
// A small gameplay scene for enemy tests: a recording stand-in for the sounds and screens the enemy
// reaches, a level root, and enemies built by code with every part an enemy's death touches.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_core/level_data.h"
#include "level_objects/balloon_release.h"
#include "level_objects/enemy.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "support/game_events_journal.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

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
  EnemyScene();

  lancer::testing::TestWorld run;
  engine::World& World() { return run.World(); }
  game_core::LevelData& Level() { return *level_; }
  /// What the enemies and hazards asked of the sounds and screens since the level started.
  lancer::testing::RecordingFeedback& Feedback() { return *feedback_; }
  /// The world's game events since the scene was built.
  lancer::testing::GameEventsJournal& Events() { return *events_; }

  /// An enemy under the level root at `x` on the play plane. Collect afterwards (StartLevel).
  Enemy& AddEnemy(const std::string& name, float x, EnemyOptions options = {});
  /// Sets the counter, runs the level's start and lets a frame pass; the feedback starts empty.
  void StartLevel(int counter);
  /// Objects named `name` that exist now.
  int Count(const std::string& name);
  /// What the lancer does to an enemy it skewers before killing it.
  static void Skewer(Enemy& enemy);

  int enemyLayer = -1;
  int lightLayer = -1;

 private:
  lancer::testing::TempDir dir_;
  std::unique_ptr<store::PrefsStore> prefs_;
  std::optional<lancer::testing::RecordingFeedback> feedback_;
  lancer::testing::GameEventsJournal* events_ = nullptr;
  game_core::LevelData* level_ = nullptr;
};

}  // namespace lancer::level_objects::testing
