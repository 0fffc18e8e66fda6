/*
 * Typed reads of an entry's values, lookup by id, message labels and level file names. The
 * accessors all go through Get, which expects every key of the kind to be in `values` already,
 * with the type its KeyRow declares.
 */
#include "content/levels/level_file.h"

#include <cassert>
#include <filesystem>

namespace lancer::content {
namespace {

template <class T>
const T& Get(const LevelEntry& entry, std::string_view key) {
  auto found = entry.values.find(key);
  assert(found != entry.values.end() && "the entry's kind has no such key");
  // get_if matches the stored alternative exactly and converts nothing: an enum key is held as
  // std::int32_t and a range as glm::vec2.
  const T* value = std::get_if<T>(&found->second);
  assert(value && "the key holds another type");
  return *value;
}

}  // namespace

bool LevelEntry::Bool(std::string_view key) const {
  return Get<bool>(*this, key);
}
std::int32_t LevelEntry::Int(std::string_view key) const {
  return Get<std::int32_t>(*this, key);
}
float LevelEntry::Float(std::string_view key) const {
  return Get<float>(*this, key);
}
glm::vec2 LevelEntry::Vec2(std::string_view key) const {
  return Get<glm::vec2>(*this, key);
}
glm::vec3 LevelEntry::Vec3(std::string_view key) const {
  return Get<glm::vec3>(*this, key);
}
const std::string& LevelEntry::RefId(std::string_view key) const {
  return Get<std::string>(*this, key);
}

std::string LevelEntry::Label() const {
  std::string label = "entry " + std::to_string(index) + " (" + std::string(row ? row->kind : "?");
  if (!id.empty()) label += " \"" + id + "\"";
  return label + ")";
}

const LevelEntry* LevelFile::FindId(std::string_view id) const {
  for (const LevelEntry& entry : entries) {
    // The empty check keeps an unset reference from matching the first entry without an id.
    if (!id.empty() && entry.id == id) return &entry;
  }
  return nullptr;
}

std::string LevelResourceName(int index) {
  return std::string("Levels/") + "Level_" + std::to_string(index);
}

std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int index) {
  // No zero padding: 7 gives Level_7.json.
  return levelsDir / ("Level_" + std::to_string(index) + ".json");
}

}  // namespace lancer::content
