#pragma once
// Turning a level file into scene objects. The game registers one factory per kind; a level becomes a
// template whose recipe builds every entry through its kind's template and then ties the objects that
// refer to each other by id. Building the level and copying it at run time are the same recipe.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_file.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/util/result.h"

namespace lancer::content {

/// The objects that one entry's reference keys name: key -> object, nullptr when the key is not set or
/// its id finds no entry of an allowed kind. Valid only during the resolver call.
using LevelReferences = std::map<std::string, engine::GameObject*, std::less<>>;

/// On the root of every level built from a file: which object came from which entry.
class LevelContents final : public engine::Component {
 public:
  /// The level as read; shared by every copy of the level.
  const LevelFile& Level() const { return *level_; }
  /// The object built for entry `index`; none once destroyed or for an index out of range.
  engine::Ref<engine::GameObject> Object(std::size_t index) const;
  /// The object of the first entry with this id, or none.
  engine::Ref<engine::GameObject> FindId(std::string_view id) const;
  /// The objects of every entry of this kind, in entry order.
  std::vector<engine::Ref<engine::GameObject>> OfKind(std::string_view kind) const;

 private:
  friend class LevelBuilder;
  std::shared_ptr<const LevelFile> level_;
  std::vector<engine::Ref<engine::GameObject>> objects_;
};

/// A registry of factories by kind. Register everything before building; building is const and may be
/// repeated. Main thread only (it creates objects). The factory makes the entry's look and adds its
/// components; the builder then copies the entry's authored values into the members their keys are
/// tied to (see MemberBinding), so a factory reads only the keys that change what it builds.
class LevelBuilder {
 public:
  /// The template for one entry. Its recipe fills the entry's root object (components, authored values,
  /// children); the builder then places the object at the entry's position and rotation under the level
  /// root. The size is the recipe's to apply (a wall scales, an enemy does not).
  using Factory = std::function<engine::Template(const LevelEntry& entry)>;
  /// Ties `object` to the objects its entry refers to. Runs after every entry of the level is built and
  /// before any component of the level wakes, so references are in place when Awake runs.
  using Resolver = std::function<void(engine::GameObject& object, const LevelEntry& entry,
                                      const LevelReferences& references)>;

  /// Registers the factory (and optional resolver) of `kind`; a second registration replaces the first.
  /// An unknown kind is a programmer error.
  void Register(std::string_view kind, Factory factory, Resolver resolver = {});
  bool Has(std::string_view kind) const { return kinds_.count(kind) > 0; }
  /// The kinds with a factory, in name order.
  std::vector<std::string_view> RegisteredKinds() const;

  /// The level as a template named after the file's stem (for "Level_3.json", "Level_3"). An error names
  /// every entry whose kind has no factory; nothing is built then.
  Result<engine::Template> MakeTemplate(const LevelFile& level) const;

  /// Creates a copy of the level's template in `world` under `parent` and returns its root.
  Result<engine::Ref<engine::GameObject>> Build(const LevelFile& level, engine::World& world,
                                                engine::Transform* parent = nullptr) const;

 private:
  struct Registration {
    Factory factory;
    Resolver resolver;
  };
  std::map<std::string, Registration, std::less<>> kinds_;
};

}  // namespace lancer::content
