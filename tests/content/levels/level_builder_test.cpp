/*
 * Builds a small level in a real world and checks placement, references, copying and refusal.
 * Read() parses the JSON text, Builder() registers Recipe for each kind and Resolve for two of
 * them, and the level builder turns the entries into objects. Each object carries a Placed
 * component that records what the factory and the resolver gave it, and the tests fetch it by
 * entry id through At(). The order under test is factory, then resolver, then Awake.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "content/levels/level_builder.h"
#include "content/levels/level_reader.h"
#include "platform/engine/world.h"

namespace lancer::content {
namespace {

using engine::GameObject;
using engine::Ref;

// What a factory and a resolver gave the object built for one entry.
class Placed final : public engine::Component {
 public:
  std::string kind;
  float number = 0;  // one authored value of the entry, when its kind has one
  std::map<std::string, Ref<GameObject>> references;
  // Set by Resolve() and by nothing else, so it stays false for kinds registered without a
  // resolver.
  bool resolved = false;
  // Empty until Awake runs, which keeps "never woke" apart from "woke before the references were
  // resolved".
  std::optional<bool> resolvedAtAwake;

 protected:
  void Awake() override { resolvedAtAwake = resolved; }
};

engine::Template Recipe(const LevelEntry& entry) {
  // The lambda owns copies of the kind and the entry, because a template can be instantiated after
  // the parsed level file is gone.
  return {std::string(entry.Kind()), [kind = std::string(entry.Kind()), entry](GameObject& root) {
            auto& placed = root.AddComponent<Placed>();
            placed.kind = kind;
            if (kind == "enemy") placed.number = entry.Float("FireBallSpeed");
            if (kind == "wall") root.GetTransform().SetLocalScale(entry.size);
          }};
}

void Resolve(GameObject& object, const LevelEntry&, const LevelReferences& references) {
  auto* placed = object.GetComponent<Placed>();
  // A reference without a usable target is still stored under its key, as an empty Ref, so the
  // tests can look it up with at().
  for (const auto& [key, target] : references) placed->references[key] = Ref<GameObject>(target);
  placed->resolved = true;
}

LevelBuilder Builder() {
  LevelBuilder builder;
  for (const char* kind : {"enemy", "wall", "spawn"}) builder.Register(kind, Recipe);
  for (const char* kind : {"ice_block", "balloon"}) builder.Register(kind, Recipe, Resolve);
  return builder;
}

// The path given here matters: the root object's name and the prefix of the build errors are
// checked against it.
LevelFile Read(std::string_view text) {
  Result<LevelFile> read = ReadLevelFile(text, "levels/Level_4.json");
  EXPECT_TRUE(read) << read.GetError().message;
  return read ? read.Value() : LevelFile{};
}

// The ice block comes before the enemy it names, so references must also work forwards. Balloon
// "b1" names a wall and "b2" names no entry, the two ways a reference can fail to find its target.
const char* const kLevel = R"({"EnemyCounter": 1, "objects": [
  {"kind": "ice_block", "id": "ice", "x": 1, "y": 2, "FreezedEnemy": "frozen"},
  {"kind": "balloon", "id": "b1", "x": 0, "y": 4, "enemy": "floor"},
  {"kind": "balloon", "id": "b2", "x": 0, "y": 4, "enemy": "nobody"},
  {"kind": "enemy", "id": "frozen", "x": 1, "y": 2, "FireBallSpeed": 7},
  {"kind": "wall", "id": "floor", "x": 0, "y": -9, "rotation": 90, "size": [10, 1]}
]})";

// The id must belong to an entry of the level, since the result is dereferenced without a check.
Placed& At(const LevelContents& contents, std::string_view id) {
  return *contents.FindId(id)->GetComponent<Placed>();
}

TEST(LevelBuilder, BuildsEveryEntryThroughItsTemplateAndPlacesIt) {
  engine::World world;
  const Result<Ref<GameObject>> built = Builder().Build(Read(kLevel), world);
  ASSERT_TRUE(built) << built.GetError().message;
  GameObject& root = *built.Value();
  EXPECT_EQ(root.Name(), "Level_4(Clone)");
  const auto* contents = root.GetComponent<LevelContents>();
  ASSERT_NE(contents, nullptr);
  ASSERT_EQ(root.GetTransform().ChildCount(), 5);

  GameObject& floor = *contents->FindId("floor");
  // Children follow the order of the file: the floor is the last of five entries, so it is child
  // 4.
  EXPECT_EQ(&floor.GetTransform().GetGameObject(), &root.GetTransform().Child(4).GetGameObject());
  // The entry writes no z, so the object lands on the play plane.
  EXPECT_EQ(floor.GetTransform().Position(), glm::vec3(0, -9, kPlayPlaneZ));
  EXPECT_NEAR(floor.GetTransform().EulerAngles().z, 90, 1e-3f);
  // The authored size [10, 1] has no depth, and the wall's default of 1 fills it in.
  EXPECT_EQ(floor.GetTransform().LocalScale(), glm::vec3(10, 1, 1));
  EXPECT_EQ(At(*contents, "frozen").number, 7);
  EXPECT_EQ(contents->OfKind("balloon").size(), 2u);
}

TEST(LevelBuilder, ResolvesReferencesBeforeAnyComponentWakes) {
  engine::World world;
  const Result<Ref<GameObject>> built = Builder().Build(Read(kLevel), world);
  ASSERT_TRUE(built);
  const auto& contents = *built.Value()->GetComponent<LevelContents>();

  Placed& ice = At(contents, "ice");
  // Comparing the optional with true also fails when it is empty, so this shows both that Awake
  // ran and that the resolver ran before it.
  EXPECT_EQ(ice.resolvedAtAwake, true);
  EXPECT_TRUE(ice.references.at("FreezedEnemy") == contents.FindId("frozen"));
  // A reference to the wrong kind or to no entry reaches the resolver as no object.
  EXPECT_FALSE(At(contents, "b1").references.at("enemy"));
  EXPECT_FALSE(At(contents, "b2").references.at("enemy"));
  // The resolver runs even when the entry's reference leads nowhere.
  EXPECT_TRUE(At(contents, "b2").resolved);
  EXPECT_FALSE(At(contents, "frozen").resolved);  // enemies have no resolver here
}

TEST(LevelBuilder, EachCopyOfALevelTemplateRefersWithinItself) {
  engine::World world;
  engine::Template recipe = [] {
    Result<engine::Template> made = Builder().MakeTemplate(Read(kLevel));
    EXPECT_TRUE(made);
    return made.Value();
  }();  // the builder is gone; the recipe keeps what it needs
  GameObject& first = world.Instantiate(recipe);
  GameObject& second = world.Instantiate(recipe);
  const auto& a = *first.GetComponent<LevelContents>();
  const auto& b = *second.GetComponent<LevelContents>();
  // Two instances of one template must hold separate objects, and the next check shows that the
  // second copy's ice points at its own enemy, not at the first copy's.
  EXPECT_FALSE(a.FindId("frozen") == b.FindId("frozen"));
  EXPECT_TRUE(At(b, "ice").references.at("FreezedEnemy") == b.FindId("frozen"));

  world.Destroy(first);
  // Lets a frame pass so that the destruction of the first copy is carried out before the second
  // is examined.
  world.StepFrame(1.0 / 60);
  EXPECT_TRUE(At(b, "ice").references.at("FreezedEnemy"));  // removing one copy leaves the other whole
}

// Only "wall" is registered, so entries 0 to 3 are listed in one message and entry 4, the floor,
// is not.
TEST(LevelBuilder, RefusesAKindWithoutAFactoryBeforeBuildingAnything) {
  engine::World world;
  LevelBuilder builder;
  builder.Register("wall", Recipe);
  const Result<Ref<GameObject>> built = builder.Build(Read(kLevel), world);
  ASSERT_FALSE(built);
  EXPECT_EQ(
      built.GetError().message,
      "levels/Level_4.json: no factory for entry 0 (ice_block \"ice\"), entry 1 (balloon \"b1\"), entry 2 "
      "(balloon \"b2\"), entry 3 (enemy \"frozen\")");
  // Not even the root object may be left behind when the build is refused.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace lancer::content
