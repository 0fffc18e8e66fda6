/*
 * Keeps the ordered field list behind a record table, looks keys up in it, and flattens nested
 * tables into text lines. The position IndexOf returns links to the typed half:
 * FieldTable::ReadOver uses it to pick the reader stored at the same index. A key without a
 * position goes to Suggest for a hint. JoinKey builds the paths of both read issues and
 * DescribeFields.
 */
#include "platform/json/field_table.h"

#include <algorithm>

namespace lancer::json {

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::kBool:
      return "bool";
    case FieldKind::kInt32:
      return "int32";
    case FieldKind::kFloat:
      return "float";
    case FieldKind::kString:
      return "string";
    case FieldKind::kRecord:
      return "record";
    case FieldKind::kArray:
      return "array";
    case FieldKind::kCustom:
      return "custom";
  }
  return "unknown";
}

std::optional<std::size_t> TableShape::IndexOf(std::string_view key) const {
  // Records have a handful of fields; a scan beats a map on both size and speed here.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].key == key) return i;
  }
  return std::nullopt;
}

std::string TableShape::Suggest(std::string_view unknownKey) const {
  // The views point into the keys of fields_; NearestKey returns its own string, so they need not
  // outlive this call.
  std::vector<std::string_view> keys;
  keys.reserve(fields_.size());
  for (const FieldShape& field : fields_) keys.push_back(field.key);
  return NearestKey(unknownKey, keys);
}

void TableShape::AddShape(FieldShape shape) {
  assert(!IndexOf(shape.key) && "two fields of one table share a key");
  // Append only: FieldTable adds its accessors in the same order, and both lists must stay aligned
  // by index.
  fields_.push_back(std::move(shape));
}

namespace {

// `open` holds the tables on the current path, not all those visited, so a table shared by two
// sibling fields is expanded under both. An array "Levels" gives "Levels: array of record", then
// "Levels[].Name: string".
void Describe(const TableShape& table, const std::string& prefix, std::vector<const TableShape*>& open,
              std::vector<std::string>& lines) {
  open.push_back(&table);
  for (const FieldShape& field : table.Fields()) {
    const std::string path = detail::JoinKey(prefix, field.key);
    std::string line = path + ": ";
    if (field.kind == FieldKind::kArray) {
      line += "array of ";
      line += FieldKindName(field.element);
    } else {
      line += FieldKindName(field.kind);
    }
    if (field.kind == FieldKind::kCustom && !field.form.empty()) line += " " + field.form;
    lines.push_back(std::move(line));
    const bool recursive = std::find(open.begin(), open.end(), field.table) != open.end();
    if (field.table != nullptr && !recursive) {
      Describe(*field.table, field.kind == FieldKind::kArray ? path + "[]" : path, open, lines);
    }
  }
  // Undoes the push above, so that siblings can expand this table again.
  open.pop_back();
}

}  // namespace

std::vector<std::string> DescribeFields(const TableShape& table) {
  std::vector<std::string> lines;
  std::vector<const TableShape*> open;
  Describe(table, "", open, lines);
  return lines;
}

namespace detail {

std::string JoinKey(std::string_view path, std::string_view key) {
  std::string joined;
  joined.reserve(path.size() + 1 + key.size());
  joined += path;
  // No dot at the root: "" and "AdStatus" give "AdStatus", while "Levels[3]" and "Name" give
  // "Levels[3].Name".
  if (!path.empty()) joined += '.';
  joined += key;
  return joined;
}

std::string JoinIndex(std::string_view path, std::size_t index) {
  std::string joined(path);
  joined += '[';
  joined += std::to_string(index);
  joined += ']';
  return joined;
}

void Report(Diagnostics& diagnostics, std::string path, ValueError error) {
  // The suggestion stays empty because only unknown keys carry one, and ReadOver adds those
  // itself.
  diagnostics.Add({error.kind, std::move(path), std::move(error.message), {}});
}

}  // namespace detail

}  // namespace lancer::json
