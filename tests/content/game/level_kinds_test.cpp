// The kinds table against the game's factories: every kind has both, and every key tied to a member
// reaches that member of the object the game builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/game_assets.h"
#include "content/game_scenes.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_kinds.h"
#include "content/structure_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::content {
namespace {

// Registered as the gameplay scene registers them.
LevelBuilder GameBuilder(const std::shared_ptr<const GameAssets>& assets) {
  LevelBuilder builder;
  RegisterGameKinds(builder, assets);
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
      // Find returns null for an unknown key, so the pointer is tested before the type is read; a
      // misspelt flag then fails here instead of crashing.
      const KeyRow* flag = kind.Find(key.flag);
      EXPECT_TRUE(flag && flag->type == ValueType::kBool)
          << kind.kind << "." << key.key << " flag " << key.flag;
    }
  }
}

// A valid value other than the default, so a member left at its default shows.
Value Changed(const KeyRow& key) {
  // Steps up unless that would pass the key's maximum, then steps down: 1 with a maximum of 1 and
  // a step of 0.25 gives 0.75, while 1 with no maximum gives 1.25.
  auto number = [&key](double value, double step) {
    return key.max && value + step > *key.max ? value - step : value + step;
  };
  switch (key.type) {
    case ValueType::kBool:
      return !std::get<bool>(key.fallback);
    case ValueType::kInt:
      return static_cast<std::int32_t>(number(std::get<std::int32_t>(key.fallback), 1));
    case ValueType::kFloat:
      return static_cast<float>(number(std::get<float>(key.fallback), 0.25));
    case ValueType::kEnum:
      // Enum values are indexes into names, so the last one wraps to the first: with five names, 4
      // becomes 0.
      return static_cast<std::int32_t>((std::get<std::int32_t>(key.fallback) + 1) % key.names.size());
    case ValueType::kVec2:
    case ValueType::kRange:
      // The second number rises by more than the first, so a range whose minimum is below its
      // maximum stays in order: (1.4, 2.1) becomes (1.65, 2.6).
      return std::get<glm::vec2>(key.fallback) + glm::vec2(0.25f, 0.5f);
    case ValueType::kVec3:
      return std::get<glm::vec3>(key.fallback) + glm::vec3(0.25f, 0.5f, 0.75f);
    case ValueType::kRef:
      // A reference has no neighbouring value to step to, so it falls through to the default
      // below.
      break;
  }
  return key.fallback;
}

TEST(KindsTable, EveryKeyTiedToAMemberReachesItInTheBuiltObject) {
  testing::TestWorld run;
  LevelFile level;
  level.name = "Level_0.json";
  for (const KindRow& kind : Kinds()) {
    LevelEntry entry;
    // The index must equal the entry's place in the list: contents->Object looks the built object
    // up by it further down.
    entry.index = level.entries.size();
    entry.row = &kind;
    entry.id = std::string(kind.kind);
    entry.position = {0, 0, kind.defaultZ};
    entry.size = kind.defaultSize;
    // Keys without a member keep their default, as nothing below could read them back.
    for (const KeyRow& key : kind.keys)
      entry.values[std::string(key.key)] = key.member ? Changed(key) : key.fallback;
    level.entries.push_back(std::move(entry));
  }
  const Result<engine::Ref<engine::GameObject>> built =
      GameBuilder(GameAssets::Create()).Build(level, run.World());
  ASSERT_TRUE(built) << built.GetError().message;
  const auto* contents = built.Value()->GetComponent<LevelContents>();
  // Without this, a table that had lost its member ties would skip every key below and still pass.
  ASSERT_TRUE(FindKind("blinker")->Find("onTime")->member) << "the table lost its ties to members";
  for (const LevelEntry& entry : level.entries) {
    const engine::GameObject* object = contents->Object(entry.index).Get();
    ASSERT_NE(object, nullptr) << entry.Label();
    for (const KeyRow& key : entry.row->keys) {
      if (!key.member) continue;
      // read gives an empty optional when the object lacks the component, which is told apart here
      // from a component holding the wrong value.
      const std::optional<Value> held = key.member.read(*object);
      ASSERT_TRUE(held) << entry.Kind() << "." << key.key << ": the object has no component with the member";
      EXPECT_TRUE(*held == entry.values.at(std::string(key.key))) << entry.Kind() << "." << key.key;
    }
  }
}

}  // namespace
}  // namespace lancer::content
