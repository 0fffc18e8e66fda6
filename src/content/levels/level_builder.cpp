/*
 * Turns a parsed level into a template whose recipe rebuilds the whole level each time it runs.
 * MakeTemplate first checks that every entry's kind is registered, then gives the recipe its own
 * copies of the level and the registrations. The recipe makes two passes: one builds and places an
 * object per entry, the next hands resolvers the objects their entries refer to. LevelContents on
 * the root lists the objects by entry index, which the second pass and later lookups share. Build
 * makes such a template and instantiates it at once.
 */
#include "content/levels/level_builder.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "platform/engine/rotation.h"
#include "platform/engine/world.h"

namespace lancer::content {
namespace {

// The factory's object, then the entry's authored values copied into the members their keys are tied
// to: after the recipe, so the file's values win over whatever the recipe set.
engine::Template WithAuthoredValues(engine::Template made, const LevelEntry& entry) {
  // Values are copied, so the recipe does not need the entry to stay alive; the key rows are kept
  // by pointer and must outlive it. The unchecked find relies on the entry holding a value for
  // each key tied to a member.
  std::vector<std::pair<const KeyRow*, Value>> authored;
  for (const KeyRow& row : entry.row->keys) {
    if (row.member) authored.emplace_back(&row, entry.values.find(row.key)->second);
  }
  if (authored.empty()) return made;
  return {std::move(made.name), [build = std::move(made.build), authored](engine::GameObject& object) {
            if (build) build(object);
            for (const auto& [row, value] : authored) row->member.apply(object, value);
          }};
}

}  // namespace

// During the build the list is still growing, so an entry not built yet gives an empty reference,
// like an index out of range.
engine::Ref<engine::GameObject> LevelContents::Object(std::size_t index) const {
  return index < objects_.size() ? objects_[index] : engine::Ref<engine::GameObject>();
}

engine::Ref<engine::GameObject> LevelContents::FindId(std::string_view id) const {
  const LevelEntry* entry = level_->FindId(id);
  return entry ? Object(entry->index) : engine::Ref<engine::GameObject>();
}

// A destroyed object keeps its place as an empty reference, so the result is as long as the number
// of entries of this kind.
std::vector<engine::Ref<engine::GameObject>> LevelContents::OfKind(std::string_view kind) const {
  std::vector<engine::Ref<engine::GameObject>> found;
  for (const LevelEntry& entry : level_->entries) {
    if (entry.Kind() == kind) found.push_back(Object(entry.index));
  }
  return found;
}

// The whole registration is replaced: registering a kind again without a resolver also drops the
// earlier resolver.
void LevelBuilder::Register(std::string_view kind, Factory factory, Resolver resolver) {
  assert(FindKind(kind) && "no such kind in the kinds table");
  assert(factory && "a kind needs a factory");
  kinds_[std::string(kind)] = {std::move(factory), std::move(resolver)};
}

// The views point into the registry's own keys, so they must not outlive the builder.
std::vector<std::string_view> LevelBuilder::RegisteredKinds() const {
  std::vector<std::string_view> kinds;
  for (const auto& [kind, registration] : kinds_) kinds.push_back(kind);
  return kinds;
}

Result<engine::Template> LevelBuilder::MakeTemplate(const LevelFile& level) const {
  // All missing kinds are gathered before failing. Passing this check is what lets the recipe use
  // kinds->find without testing the result.
  std::string missing;
  for (const LevelEntry& entry : level.entries) {
    if (!Has(entry.Kind())) missing += (missing.empty() ? "" : ", ") + entry.Label();
  }
  if (!missing.empty()) return Error{level.name + ": no factory for " + missing};

  auto shared = std::make_shared<const LevelFile>(level);
  // The recipe keeps its own copy of the registrations, so the builder need not outlive the template.
  auto kinds = std::make_shared<const std::map<std::string, Registration, std::less<>>>(kinds_);
  std::string name = std::filesystem::path(level.name).stem().string();
  return engine::Template{
      name, [shared, kinds](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        auto& contents = root.AddComponent<LevelContents>();
        contents.level_ = shared;
        // Exactly one object is appended per entry, in order, so objects_[i] belongs to entry i.
        // Skipping an entry here would shift every later lookup.
        for (const LevelEntry& entry : shared->entries) {
          const Registration& registration = kinds->find(entry.Kind())->second;
          engine::GameObject& object =
              world.Instantiate(WithAuthoredValues(registration.factory(entry), entry), &root.GetTransform());
          object.GetTransform().SetLocalPosition(entry.position);
          object.GetTransform().SetLocalRotation(engine::Euler(0, 0, entry.rotation));
          contents.objects_.emplace_back(object);
        }
        // A separate pass, because an entry may refer to a later one: if entry 0 names entry 5,
        // objects_[5] does not exist until the first pass ends.
        for (const LevelEntry& entry : shared->entries) {
          const Registration& registration = kinds->find(entry.Kind())->second;
          if (!registration.resolver) continue;
          LevelReferences references;
          for (const KeyRow& row : entry.row->keys) {
            if (row.type != ValueType::kRef) continue;
            engine::GameObject* target = nullptr;
            const LevelEntry* found = shared->FindId(entry.RefId(row.key));
            if (found &&
                std::find(row.refKinds.begin(), row.refKinds.end(), found->Kind()) != row.refKinds.end()) {
              target = contents.objects_[found->index].Get();
            }
            // The key is added even when the target is null, so a resolver finds every reference
            // key but must test its object.
            references.emplace(std::string(row.key), target);
          }
          if (engine::GameObject* object = contents.objects_[entry.index].Get()) {
            registration.resolver(*object, entry, references);
          }
        }
      }};
}

Result<engine::Ref<engine::GameObject>> LevelBuilder::Build(const LevelFile& level, engine::World& world,
                                                            engine::Transform* parent) const {
  Result<engine::Template> recipe = MakeTemplate(level);
  if (!recipe) return recipe.GetError();
  return engine::Ref<engine::GameObject>(world.Instantiate(recipe.Value(), parent));
}

}  // namespace lancer::content
