#pragma once
// A level file as read: the level's own values and one entry per placed object, every authored key
// filled in (absent keys hold their kind's default). Plain values; no engine objects.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/levels/level_kinds.h"
#include "platform/json/parse.h"

namespace lancer::content {

/// One placed object.
struct LevelEntry {
  std::size_t index = 0;                             ///< position in the file's "objects" array, from 0
  const KindRow* row = nullptr;                      ///< its kind; never null in a LevelFile
  std::string id;                                    ///< "" when the entry has none
  glm::vec3 position{0, 0, 0};                       ///< world units; z is the kind's default unless authored
  float rotation = 0;                                ///< degrees about the world z axis
  glm::vec3 size{1, 1, 1};                           ///< world units: width (x), height (y), depth (z)
  std::map<std::string, Value, std::less<>> values;  ///< every key of the kind
  json::TextPosition where;                          ///< the entry's opening brace

  std::string_view Kind() const { return row->kind; }
  /// The value of one of the kind's keys; asking for a key the kind lacks, or with the wrong accessor,
  /// is a programmer error.
  bool Bool(std::string_view key) const;
  std::int32_t Int(std::string_view key) const;  ///< kInt and kEnum keys
  float Float(std::string_view key) const;
  glm::vec2 Vec2(std::string_view key) const;  ///< kVec2 and kRange keys
  glm::vec3 Vec3(std::string_view key) const;
  const std::string& RefId(std::string_view key) const;  ///< "" when not set

  /// "entry 3 (wall \"left\")" or "entry 3 (wall)", for messages.
  std::string Label() const;
};

/// One level.
struct LevelFile {
  std::string name;  ///< what messages call the file (usually its path)

  // The level's `LevelData` values.
  std::int32_t EnemyCounter = 0;
  std::int32_t bgChange = 0;  ///< `BgChange`: White 0, Blue 1, Green 2, Purple 3, Yellow 4
  bool isTreeTrunkLevel = false;
  bool isBgScaleChange = false;
  bool isChangeComParticlePos = false;
  glm::vec3 CompleteParticlePostion{0, 0, 0};
  bool isTutorial = false;

  std::vector<LevelEntry> entries;  ///< in file order

  /// Position of the root key `key` in the text, when it was written.
  std::map<std::string, json::TextPosition, std::less<>> rootKeys;
  /// Position of key `key` of entry `i`: entryKeys[i][key].
  std::vector<std::map<std::string, json::TextPosition, std::less<>>> entryKeys;

  /// The first entry with this id, or nullptr.
  const LevelEntry* FindId(std::string_view id) const;
};

/// The resource name of level `index`: "Levels/Level_<index>".
std::string LevelResourceName(int index);
/// The file of level `index` in `levelsDir`: "<levelsDir>/Level_<index>.json".
std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int index);

}  // namespace lancer::content
