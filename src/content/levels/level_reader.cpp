/*
 * Turns the JSON text of a level into a `LevelFile`, or into a list of issues that say where the
 * text is wrong. A path is first checked for size and loaded, then handed on as text; `Run` parses
 * that, looks up where the keys stand, and walks the root and its entries. Values described by a
 * `KeyRow` go through `ReadValue`, so type and bounds checks are shared between the level's own
 * keys and those of the kinds. Reading carries on after a bad value, and problems gather in
 * `issues_`, so one run can report many. A level is handed out only when that list is empty.
 */
#include "content/levels/level_reader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/levels/key_positions.h"
#include "platform/json/diagnostics.h"
#include "platform/json/value_reader.h"

namespace lancer::content {
namespace {

using Json = nlohmann::json;

// A row for a key that is not a kind's own: the level's values and the placement of every entry.
KeyRow Row(std::string_view key, ValueType type, std::optional<double> min = std::nullopt) {
  KeyRow row;
  row.key = key;
  row.type = type;
  row.min = min;
  return row;
}

std::string FormatNumber(double value) {
  return fmt::format("{}", value);
}

// Reads one value by its row; nullopt on success.
std::optional<std::string> ReadValue(const KeyRow& row, const Json& value, Value& out) {
  // Bounds are inclusive: with a minimum of 0, the value 0 passes and -1 is refused. A row without
  // a bound skips that side.
  auto bounds = [&row](double number) -> std::optional<std::string> {
    if (row.min && number < *row.min)
      return "must be at least " + FormatNumber(*row.min) + ", got " + FormatNumber(number);
    if (row.max && number > *row.max)
      return "must be at most " + FormatNumber(*row.max) + ", got " + FormatNumber(number);
    return std::nullopt;
  };
  // Writes through `into` as an array, so it relies on the vector's components lying side by side
  // from `x`. On failure some may already be written, which is harmless because callers pass a
  // local and drop it.
  auto numbers = [&](std::size_t count, float* into) -> std::optional<std::string> {
    if (!value.is_array() || value.size() != count) {
      return json::WrongType(count == 2 ? "an array of 2 numbers" : "an array of 3 numbers", value).message;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (auto error = json::ReadFloat(value[i], into[i]))
        return "[" + std::to_string(i) + "]: " + error->message;
      if (auto error = bounds(into[i])) return "[" + std::to_string(i) + "]: " + *error;
    }
    return std::nullopt;
  };
  // `out` is assigned only after a value has passed its checks, so a refused value leaves it as it
  // was.
  switch (row.type) {
    case ValueType::kBool: {
      bool flag = false;
      if (auto error = json::ReadBool(value, flag)) return error->message;
      out = flag;
      return std::nullopt;
    }
    case ValueType::kInt: {
      std::int32_t number = 0;
      if (auto error = json::ReadInt32(value, number)) return error->message;
      if (auto error = bounds(number)) return error;
      out = number;
      return std::nullopt;
    }
    case ValueType::kFloat: {
      float number = 0;
      if (auto error = json::ReadFloat(value, number)) return error->message;
      if (auto error = bounds(number)) return error;
      out = number;
      return std::nullopt;
    }
    case ValueType::kEnum: {
      std::string names;
      // Text must match a name exactly, case included. The list for the error message is built
      // along the way: with names a, b, c, the text "b" returns at i = 1 and stores 1, while "B"
      // runs to the end and has the full list ready.
      for (std::size_t i = 0; i < row.names.size(); ++i) {
        if (value.is_string() && value.get_ref<const std::string&>() == row.names[i]) {
          out = static_cast<std::int32_t>(i);
          return std::nullopt;
        }
        names += (i ? ", " : "") + std::string(row.names[i]);
      }
      std::int32_t number = 0;
      // `ReadInt32` returns an error, so `!` means it succeeded. The integer test comes first and
      // refuses 1.0, which JSON holds as a floating-point number.
      if (value.is_number_integer() && !json::ReadInt32(value, number) && number >= 0 &&
          number < static_cast<std::int32_t>(row.names.size())) {
        out = number;
        return std::nullopt;
      }
      return "expected one of " + names + " (or its number from 0 to " +
             std::to_string(row.names.size() - 1) + "), got " + json::DescribeValue(value);
    }
    case ValueType::kVec2:
    case ValueType::kRange: {
      glm::vec2 v{0, 0};
      if (auto error = numbers(2, &v.x)) return error;
      // Equal ends are allowed: [2, 2] passes, [3, 1] is refused. A plain pair has no such order.
      if (row.type == ValueType::kRange && v.x > v.y) {
        return "the minimum " + FormatNumber(v.x) + " is greater than the maximum " + FormatNumber(v.y);
      }
      out = v;
      return std::nullopt;
    }
    case ValueType::kVec3: {
      glm::vec3 v{0, 0, 0};
      if (auto error = numbers(3, &v.x)) return error;
      out = v;
      return std::nullopt;
    }
    case ValueType::kRef: {
      if (!value.is_string()) return json::WrongType("the id of another entry (a string)", value).message;
      // No reference is written by leaving the key out, which keeps the row's fallback. Whether
      // the id belongs to an entry is not checked here, since later entries have not been read
      // yet.
      if (value.get_ref<const std::string&>().empty())
        return "an empty id refers to nothing; leave the key out";
      out = value.get<std::string>();
      return std::nullopt;
    }
  }
  // Reached only by a `type` outside the enumeration, as the cases above all return.
  return "unsupported";
}

// Good for one `Run`, which moves the collected issues out. It keeps views of the text and the
// name, so both must outlive it.
class Reader {
 public:
  Reader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  LevelRead Run() {
    LevelRead read;
    json::ParseError parseError;
    Result<Json> parsed = json::Parse(text_, LevelLimits(), &parseError);
    if (!parsed) {
      LevelIssue issue;
      if (parseError.line > 0) issue.where = json::TextPosition{parseError.line, parseError.column};
      issue.message = parseError.message;
      read.issues.push_back(std::move(issue));
      // Tells text that could not be parsed from a level that parsed but has wrong content; the
      // latter leaves through the end of `Run` without setting this.
      read.unreadable = true;
      return read;
    }
    // Must come before the first `FailRoot` or `FailEntry` call, because both look up their line
    // and column here.
    positions_ = LocateKeys(text_);
    const Json& root = parsed.Value();
    LevelFile level;
    level.name = std::string(name_);
    if (!root.is_object()) {
      FailRoot("", json::WrongType("an object at the root", root).message);
    } else {
      ReadRoot(root, level);
    }
    // A key given twice would be read as its last copy without a word: the first may be what was meant.
    for (const KeyPositions::Repeat& repeat : positions_.repeats) {
      LevelIssue issue;
      issue.entry = repeat.entry;
      issue.key = repeat.key;
      issue.where = repeat.again;
      issue.message = "given twice, at line " + std::to_string(repeat.first.line) + ", column " +
                      std::to_string(repeat.first.column) + " and at line " +
                      std::to_string(repeat.again.line) + ", column " + std::to_string(repeat.again.column) +
                      "; give it once";
      issues_.push_back(std::move(issue));
    }
    level.rootKeys = positions_.root;
    level.entryKeys = positions_.entryKeys;
    // Keeps one key map per entry, matched by index. `ReadEntry` skips an entry only after
    // reporting it, so indices could shift only in a level that is withheld below.
    level.entryKeys.resize(level.entries.size());
    read.issues = std::move(issues_);
    // Any issue withholds the level, whatever its severity.
    if (read.issues.empty()) read.level = std::move(level);
    return read;
  }

 private:
  // Walks the keys found in the text rather than the known ones, so that misspelt keys are caught.
  // `nlohmann::json` keeps object keys sorted, so issues arise in key order, not in file order.
  void ReadRoot(const Json& root, LevelFile& level) {
    // Serves only the spelling suggestions. A key added to `RootKeys` needs a branch below as
    // well, or it is reported as unknown.
    std::vector<std::string_view> known(RootKeys().begin(), RootKeys().end());
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      std::optional<std::string> error;
      if (key == "EnemyCounter") {
        error = Scalar(Row("EnemyCounter", ValueType::kInt, 0.0), value,
                       [&](const Value& v) { level.EnemyCounter = std::get<std::int32_t>(v); });
      } else if (key == "bgChange") {
        KeyRow row = Row("bgChange", ValueType::kEnum);
        row.names.assign(BgChangeNames().begin(), BgChangeNames().end());
        error = Scalar(row, value, [&](const Value& v) { level.bgChange = std::get<std::int32_t>(v); });
      } else if (key == "isTreeTrunkLevel" || key == "isBgScaleChange" || key == "isChangeComParticlePos" ||
                 key == "isTutorial") {
        // The last arm takes whatever the others did not match, so a further bool key needs its
        // own arm as well as its place in the condition.
        bool& flag = key == "isTreeTrunkLevel"  ? level.isTreeTrunkLevel
                     : key == "isBgScaleChange" ? level.isBgScaleChange
                     : key == "isTutorial"      ? level.isTutorial
                                                : level.isChangeComParticlePos;
        error = Scalar(Row(key, ValueType::kBool), value, [&](const Value& v) { flag = std::get<bool>(v); });
      } else if (key == "CompleteParticlePostion") {
        error = Scalar(Row(key, ValueType::kVec3), value,
                       [&](const Value& v) { level.CompleteParticlePostion = std::get<glm::vec3>(v); });
      } else if (key == "objects") {
        if (!value.is_array()) {
          error = json::WrongType("an array of objects", value).message;
        } else {
          // `ReadEntry` reports its own problems, so `error` stays empty here. Entries are
          // numbered from 0, and skipped ones keep their number.
          for (std::size_t i = 0; i < value.size(); ++i) ReadEntry(i, value[i], level);
        }
      } else {
        FailRoot(key, "unknown key", json::NearestKey(key, known));
        continue;
      }
      if (error) FailRoot(key, *error);
    }
    // Tests for presence, not success: a key with a bad value has been reported above and is not
    // also called missing.
    if (!root.contains("EnemyCounter")) FailRoot("", "missing \"EnemyCounter\": the kills needed to win");
    if (!root.contains("objects")) FailRoot("", "missing \"objects\": the array of placed objects");
  }

  // Calls `set` only with a value that passed. The type `set` asks of `std::get` must fit the
  // row's type, with `std::int32_t` for both kInt and kEnum, or `std::get` throws.
  template <class Set>
  std::optional<std::string> Scalar(const KeyRow& row, const Json& value, Set set) {
    Value v;
    if (auto error = ReadValue(row, value, v)) return error;
    set(v);
    return std::nullopt;
  }

  // Works in a fixed order: position, id, kind, defaults, then the authored keys. Without a known
  // kind there is no row to judge the other keys by, so reading of that entry stops there.
  void ReadEntry(std::size_t index, const Json& object, LevelFile& level) {
    LevelEntry entry;
    entry.index = index;
    // An entry whose own position is unknown is reported at the "objects" key instead.
    if (index < positions_.entries.size() && positions_.entries[index].line > 0) {
      entry.where = positions_.entries[index];
    } else if (auto objects = positions_.root.find("objects"); objects != positions_.root.end()) {
      entry.where = objects->second;
    }
    if (!object.is_object()) {
      FailEntry(entry, "", json::WrongType("an object", object).message);
      return;
    }
    // The id comes first so that every later message can name it.
    if (auto id = object.find("id"); id != object.end()) {
      if (id->is_string() && !id->get_ref<const std::string&>().empty()) {
        entry.id = id->get<std::string>();
      } else {
        FailEntry(entry, "id", json::WrongType("a non-empty string", *id).message);
      }
    }
    auto kind = object.find("kind");
    if (kind == object.end()) {
      FailEntry(entry, "", "missing \"kind\"");
      return;
    }
    if (!kind->is_string()) {
      FailEntry(entry, "kind", json::WrongType("a string", *kind).message);
      return;
    }
    // From here on `FailEntry` can name the kind too. The pointer may be kept in the entry because
    // the table lives as long as the program.
    entry.row = FindKind(kind->get_ref<const std::string&>());
    if (!entry.row) {
      FailEntry(entry, "kind", "unknown kind \"" + kind->get<std::string>() + "\"",
                SuggestKind(kind->get<std::string>()));
      return;
    }
    // Defaults go in before the key loop so that authored values overwrite them.
    entry.position.z = entry.row->defaultZ;
    entry.size = entry.row->defaultSize;
    // Gives `values` an item for each key of the kind, so finding a key there does not mean the
    // designer wrote it.
    for (const KeyRow& row : entry.row->keys) entry.values[std::string(row.key)] = row.fallback;

    std::vector<std::string_view> known(std::begin(kEntryKeys), std::end(kEntryKeys));
    for (const KeyRow& row : entry.row->keys) known.push_back(row.key);
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      // Both were handled above; without this they would go on to the lookup of the kind's own
      // keys.
      if (key == "kind" || key == "id") continue;
      std::optional<std::string> error;
      if (key == "x" || key == "y" || key == "z" || key == "rotation") {
        float& target = key == "x"   ? entry.position.x
                        : key == "y" ? entry.position.y
                        : key == "z" ? entry.position.z
                                     : entry.rotation;
        error =
            Scalar(Row(key, ValueType::kFloat), value, [&](const Value& v) { target = std::get<float>(v); });
      } else if (key == "size") {
        error = ReadSize(value, entry.size);
      } else if (const KeyRow* row = entry.row->Find(key)) {
        error = Scalar(*row, value, [&](const Value& v) { entry.values[key] = v; });
      } else {
        FailEntry(entry, key, "unknown key for a " + std::string(entry.row->kind),
                  json::NearestKey(key, known));
        continue;
      }
      if (error) FailEntry(entry, key, *error);
    }
    for (std::string_view required : {"x", "y"}) {
      // "z" is not asked for, since the kind supplies a default.
      if (!object.contains(required) && !entry.row->placeless)
        FailEntry(entry, "", "missing \"" + std::string(required) + "\"");
    }
    for (const KeyRow& row : entry.row->keys) {
      if (row.required && !object.contains(row.key)) {
        FailEntry(entry, "", "missing \"" + std::string(row.key) + "\": " + std::string(row.meaning));
      }
    }
    level.entries.push_back(std::move(entry));
  }

  // Takes two or three numbers, which no `ValueType` allows. The kind's default comes in through
  // `size`: over a default of {1, 1, 1}, [4, 2] gives {4, 2, 1}. Work is done on a copy, so a
  // failure at the second number does not leave a half-read size.
  static std::optional<std::string> ReadSize(const Json& value, glm::vec3& size) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
      return json::WrongType("[width, height] or [width, height, depth]", value).message;
    }
    glm::vec3 read = size;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (auto error = json::ReadFloat(value[i], read[static_cast<int>(i)])) {
        return "[" + std::to_string(i) + "]: " + error->message;
      }
      if (!(read[static_cast<int>(i)] > 0))
        return "[" + std::to_string(i) + "]: a size must be greater than 0";
    }
    size = read;
    return std::nullopt;
  }

  // Points at the key if its position is known, otherwise at the entry. Callers reporting an
  // absent key pass "" and name it in the message, as there is no place in the text to point to.
  void FailEntry(const LevelEntry& entry, std::string_view key, std::string message,
                 std::string suggestion = {}) {
    LevelIssue issue;
    issue.entry = entry.index;
    issue.id = entry.id;
    if (entry.row) issue.kind = std::string(entry.row->kind);
    issue.key = std::string(key);
    issue.where = entry.where;
    if (!key.empty() && entry.index < positions_.entryKeys.size()) {
      const auto& keys = positions_.entryKeys[entry.index];
      if (auto found = keys.find(key); found != keys.end()) issue.where = found->second;
    }
    issue.message = std::move(message);
    issue.suggestion = std::move(suggestion);
    issues_.push_back(std::move(issue));
  }
  void FailRoot(std::string_view key, std::string message, std::string suggestion = {}) {
    LevelIssue issue;
    issue.key = std::string(key);
    if (auto found = positions_.root.find(key); found != positions_.root.end()) issue.where = found->second;
    // Problems of the root as a whole, such as a missing key, are shown at the start of the text.
    if (key.empty()) issue.where = json::TextPosition{1, 1};
    issue.message = std::move(message);
    issue.suggestion = std::move(suggestion);
    issues_.push_back(std::move(issue));
  }

  std::string_view text_;
  std::string_view name_;
  KeyPositions positions_;
  std::vector<LevelIssue> issues_;
};

}  // namespace

// Builds one line, leaving out the parts that are not set. File a.json, position 12:5, entry 3 of
// kind gate with id g1 and key x give: a.json:12:5: error: entry 3 (gate "g1"), key "x": and then
// the message.
std::string LevelIssue::ToString(std::string_view file) const {
  std::string out(file);
  if (where) out += ":" + std::to_string(where->line) + ":" + std::to_string(where->column);
  out += severity == Severity::kError ? ": error: " : ": warning: ";
  std::string subject;
  if (entry) {
    subject = "entry " + std::to_string(*entry);
    if (!kind.empty() || !id.empty()) {
      subject += " (" + kind;
      if (!id.empty()) subject += (kind.empty() ? "\"" : " \"") + id + "\"";
      subject += ")";
    }
  }
  if (!key.empty()) subject += (subject.empty() ? "key \"" : ", key \"") + key + "\"";
  if (!subject.empty()) out += subject + ": ";
  out += message;
  if (!suggestion.empty()) out += " (did you mean \"" + suggestion + "\"?)";
  return out;
}

// Used both by the parser and by the size check on files, so the two agree on the largest level: 1
// << 20 is 1,048,576 bytes.
json::Limits LevelLimits() {
  return {1 << 20, 16};
}

LevelRead ReadLevel(std::string_view text, std::string_view name) {
  return Reader(text, name).Run();
}

LevelRead ReadLevel(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  LevelRead read;
  // Holds for the early returns below; once the file is loaded, this `read` is dropped and the
  // text overload gives its own answer.
  read.unreadable = true;
  LevelIssue issue;
  if (error) {
    issue.message = "cannot read: " + error.message();
    read.issues.push_back(std::move(issue));
    return read;
  }
  // Checked before loading, so an oversized file is never pulled into memory. A file of exactly
  // the limit passes.
  if (size > LevelLimits().maxBytes) {
    issue.message = "cannot read: larger than " + std::to_string(LevelLimits().maxBytes) + " bytes";
    read.issues.push_back(std::move(issue));
    return read;
  }
  // Binary mode keeps line endings as they are on disk.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open leaves the stream failed without end of file, and is caught here. An empty file
  // does not fail `in` and goes on to the parser as empty text.
  if (!in && !in.eof()) {
    issue.message = "cannot read";
    read.issues.push_back(std::move(issue));
    return read;
  }
  return ReadLevel(text.str(), file.string());
}

namespace {
// Takes `read` by value so that the level can be moved out. Failing that, the issues are joined
// one per line without a trailing newline, and the `unreadable` flag is lost to the caller.
Result<LevelFile> ToResult(LevelRead read, std::string_view name) {
  if (read.level) return std::move(*read.level);
  std::string message;
  for (const LevelIssue& issue : read.issues) {
    if (!message.empty()) message += '\n';
    message += issue.ToString(name);
  }
  return Error{message};
}
}  // namespace

Result<LevelFile> ReadLevelFile(std::string_view text, std::string_view name) {
  return ToResult(ReadLevel(text, name), name);
}

Result<LevelFile> ReadLevelFile(const std::filesystem::path& file) {
  return ToResult(ReadLevel(file), file.string());
}

}  // namespace lancer::content
