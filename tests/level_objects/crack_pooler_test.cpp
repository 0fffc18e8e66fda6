// The pool of wall cracks: handing out, retiring in turn, clearing.

#include <gtest/gtest.h>

#include "level_objects/crack_controller.h"
#include "level_objects/crack_pooler.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace lancer::level_objects {
namespace {

class CrackPool : public ::testing::Test {
 protected:
  void Build(int cracks, bool withControllers = true) {
    pooler_ = &run_.World().CreateObject("CrackPooler").AddComponent<CrackPooler>();
    pooler_->poolSize = cracks;
    for (int i = 0; i < cracks; ++i) {
      engine::GameObject& crack = run_.World().CreateObject("Crack" + std::to_string(i));
      crack.AddComponent<render::SpriteRenderer>();
      if (withControllers) crack.AddComponent<CrackController>();
      crack.SetActive(false);
      pooler_->pool.emplace_back(crack);
    }
  }
  // What the lancer does on sticking into a wall.
  engine::GameObject* Hit() {
    engine::GameObject* crack = pooler_->GetPooledObject();
    if (crack) crack->SetActive(true);
    return crack;
  }
  int Warnings() {
    int count = 0;
    for (const log::Entry& entry : run_.Log().Entries())
      count += entry.level == log::Level::kWarning &&
               entry.message == "⚠ All objects either active or fading. Wait...";
    return count;
  }

  testing::TestWorld run_;
  CrackPooler* pooler_ = nullptr;
};

TEST_F(CrackPool, RetiresTheFirstCrackOnTheNineteenthHitAndStillHandsOneOut) {
  Build(20);
  for (int hit = 0; hit < 18; ++hit) ASSERT_TRUE(Hit());
  EXPECT_EQ(pooler_->FadingCount(), 0);
  ASSERT_TRUE(Hit());
  EXPECT_EQ(pooler_->FadingCount(), 1);
  EXPECT_TRUE(pooler_->IsFading(*pooler_->pool[0].Get()));

  // A second hit within the fade starts its own fade, of the next crack in turn.
  run_.StepSeconds(0.1);
  ASSERT_TRUE(Hit());
  EXPECT_EQ(pooler_->FadingCount(), 2);
  EXPECT_TRUE(pooler_->IsFading(*pooler_->pool[1].Get()));

  // The first fade ends: the crack is free again, at full alpha.
  run_.StepSeconds(0.12);
  engine::GameObject& first = *pooler_->pool[0].Get();
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_FALSE(pooler_->IsFading(first));
  EXPECT_FLOAT_EQ(first.GetComponent<render::SpriteRenderer>()->GetColor().a, 1);
  EXPECT_EQ(Hit(), &first);
}

TEST_F(CrackPool, FadeLowersAlphaLinearly) {
  Build(4);
  engine::GameObject* crack = Hit();
  ASSERT_TRUE(crack);
  crack->GetComponent<CrackController>()->StartFadeOut({});
  run_.StepSeconds(0.1);
  EXPECT_NEAR(crack->GetComponent<render::SpriteRenderer>()->GetColor().a, 0.5f, 0.05f);
}

TEST_F(CrackPool, OffAllCrackFreesEveryCrackButTheFadingOnes) {
  Build(5);
  for (int hit = 0; hit < 4; ++hit) Hit();  // the fourth hit retires crack 0
  ASSERT_EQ(pooler_->FadingCount(), 1);
  pooler_->OffAllCrack();
  for (const auto& crack : pooler_->pool) EXPECT_FALSE(crack->ActiveSelf());
  EXPECT_EQ(Hit(), pooler_->pool[1].Get());  // crack 0 is still fading
  run_.StepSeconds(0.25);
  EXPECT_EQ(pooler_->FadingCount(), 0);
}

TEST_F(CrackPool, WithoutControllersNothingRetiresAndAFullPoolWarns) {
  Build(4, false);
  for (int hit = 0; hit < 4; ++hit) ASSERT_TRUE(Hit());
  EXPECT_EQ(pooler_->FadingCount(), 0);
  EXPECT_EQ(Hit(), nullptr);
  EXPECT_EQ(Hit(), nullptr);
  EXPECT_EQ(Warnings(), 2);
}

}  // namespace
}  // namespace lancer::level_objects
