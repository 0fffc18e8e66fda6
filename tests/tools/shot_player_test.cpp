// The scripted finger in a real game: swings reach their angle through the pointer and axes, a shot
// at the enemy wins, a shot past it does not, and a blocked swing is given up.

#include <gtest/gtest.h>

#include "tool_levels.h"
#include "tools/shot_player.h"

namespace lancer::tools {
namespace {

TEST(ShotPlayer, AShotAtTheEnemyWinsAndAShotPastItOnlyLands) {
  testing::ToolLevels levels;
  {
    ShotPlayer player(levels.Path(), 0);
    ASSERT_TRUE(player.WaitForTouch());
    EXPECT_EQ(player.EnemiesLeft(), 1);
    const ShotResult shot = player.Play({0.0, 0.2});
    EXPECT_TRUE(shot.reached);
    EXPECT_TRUE(shot.launched);
    EXPECT_TRUE(shot.won);
    EXPECT_EQ(shot.kills, 1);
    EXPECT_TRUE(player.Won());
  }
  {
    ShotPlayer player(levels.Path(), 1);
    ASSERT_TRUE(player.WaitForTouch());
    const ShotResult shot = player.Play({3.0, 0.2});
    EXPECT_TRUE(shot.reached);
    EXPECT_NEAR(shot.angle, 3.0, kSwingTolerance);
    EXPECT_TRUE(shot.launched);
    EXPECT_FALSE(shot.won);
    EXPECT_EQ(shot.kills, 0);
    EXPECT_EQ(player.EnemiesLeft(), 1);
    EXPECT_FALSE(player.Won());
  }
}

TEST(ShotPlayer, SwingsTurnBothWaysAndABlockedOneIsGivenUpWithoutAShot) {
  testing::ToolLevels levels;
  for (const double angle : {-4.0, 4.0}) {
    ShotPlayer player(levels.Path(), 1);
    ASSERT_TRUE(player.WaitForTouch());
    const double start = player.AimAngle();
    const ShotResult shot = player.Play({angle, 0});
    EXPECT_TRUE(shot.reached) << angle;
    EXPECT_NEAR(shot.angle, angle, kSwingTolerance) << "from " << start;
  }
  ShotPlayer player(levels.Path(), 1);
  ASSERT_TRUE(player.WaitForTouch());
  ShotPlayer::Options options;
  options.abandonAfterStuckFrames = 12;
  const ShotResult blocked = player.Play({60.0, 0.2}, options);
  EXPECT_TRUE(blocked.abandoned);
  EXPECT_FALSE(blocked.reached);
  EXPECT_FALSE(blocked.launched);
  EXPECT_LT(blocked.angle, 30) << "the shaft's walls stop the swing";
}

}  // namespace
}  // namespace lancer::tools
