// The kinds table against the game's factories: every kind has both.

#include <gtest/gtest.h>

#include "content/ambient_kinds.h"
#include "content/duel_kinds.h"
#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/hazard_kinds.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_kinds.h"
#include "content/structure_kinds.h"

namespace lancer::content {
namespace {

// Registered as the gameplay scene registers them.
LevelBuilder GameBuilder(const std::shared_ptr<const GameAssets>& assets) {
  LevelBuilder builder;
  RegisterStructureKinds(builder, assets);
  RegisterEnemyKind(builder);
  RegisterAmbientKinds(builder, assets);
  RegisterHazardKinds(builder, assets);
  RegisterDuelKinds(builder, assets);
  return builder;
}

TEST(KindsTable, EveryRowHasAFactoryAndEveryFactoryARow) {
  const LevelBuilder builder = GameBuilder(GameAssets::Create());
  for (const KindRow& row : Kinds()) EXPECT_TRUE(builder.Has(row.kind)) << row.kind << " has no factory";
  for (std::string_view kind : builder.RegisteredKinds())
    EXPECT_NE(FindKind(kind), nullptr) << kind << " has a factory but no row";
}

TEST(KindsTable, ReferencesNameKindsOfTheTableAndFlagsNameBoolKeysOfTheirKind) {
  for (const KindRow& kind : Kinds()) {
    for (const KeyRow& key : kind.keys) {
      for (std::string_view target : key.refKinds)
        EXPECT_NE(FindKind(target), nullptr) << kind.kind << "." << key.key << " refers to " << target;
      if (key.flag.empty()) continue;
      const KeyRow* flag = kind.Find(key.flag);
      EXPECT_TRUE(flag && flag->type == ValueType::kBool)
          << kind.kind << "." << key.key << " flag " << key.flag;
    }
  }
}

}  // namespace
}  // namespace lancer::content
