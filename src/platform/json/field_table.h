#pragma once
// Field tables: reading JSON objects *over* plain records, one table per record type, written once and
// read like a table:
//
//   const json::FieldTable<BannerRecord>& BannerTable() {
//     static const json::FieldTable<BannerRecord> table{
//         json::Field("AdStatus", &BannerRecord::AdStatus),
//         json::Field("AdType", &BannerRecord::AdType),
//         json::Field("Position", &BannerRecord::Position, PositionTable()),
//     };
//     return table;
//   }
//
// Reading rule (ReadOver): a key equal to a field's key (exact, case-sensitive) sets that field; a
// nested object is read over the existing nested record by the same rule; absent keys keep their
// values; unknown keys are reported and ignored; a value of the wrong JSON type or out of range is
// reported and leaves its field as it was. No field is ever written halfway: an array field is replaced
// whole or not at all, and a custom field is assigned only when its reader accepts the value.
//
// Field kinds follow the member's type: bool, std::int32_t, float, std::string, a record with its own
// table, std::vector of any of these, or any type with a Codec (custom reader and writer).

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/diagnostics.h"
#include "platform/json/value_reader.h"

namespace lancer::json {

/// What a field holds.
enum class FieldKind { kBool, kInt32, kFloat, kString, kRecord, kArray, kCustom };

/// "bool", "int32", "float", "string", "record", "array", "custom".
std::string_view FieldKindName(FieldKind kind);

class TableShape;

/// Description of one field, for linters and documentation.
struct FieldShape {
  std::string key;
  FieldKind kind = FieldKind::kBool;
  /// For kArray: the kind of each element (a scalar kind or kRecord). Otherwise equal to kind.
  FieldKind element = FieldKind::kBool;
  /// For records and arrays of records: the nested table. It outlives this one (tables are static).
  const TableShape* table = nullptr;
  /// For kCustom: the accepted JSON form, e.g. "[x, y, z]".
  std::string form;
};

/// The part of a field table that does not depend on the record type: the list of fields.
class TableShape {
 public:
  TableShape(const TableShape&) = delete;
  TableShape& operator=(const TableShape&) = delete;

  /// Fields in declaration order.
  const std::vector<FieldShape>& Fields() const { return fields_; }
  /// Index of the field with exactly this key, or nullopt.
  std::optional<std::size_t> IndexOf(std::string_view key) const;
  /// The known key nearest to an unknown one (see NearestKey), or empty.
  std::string Suggest(std::string_view unknownKey) const;

 protected:
  TableShape() = default;
  ~TableShape() = default;
  /// Appends a field; two fields with one key are a programmer error.
  void AddShape(FieldShape shape);

 private:
  std::vector<FieldShape> fields_;
};

/// Every field of `table` and of its nested tables, one line each, depth first:
/// "Banner.AdStatus: bool", "Levels[].Name: string", "Position: custom [x, y, z]". A table nested in
/// itself is listed once.
std::vector<std::string> DescribeFields(const TableShape& table);

/// Reader and writer of a custom field. `read` gets a copy of the current value in `value` and may
/// change it (so a partial object form can keep the rest); the field takes it only when `read` returns
/// nullopt. `read` should report, not throw; an exception is caught and reported as refused.
template <class T>
struct Codec {
  std::string form;  ///< accepted JSON form, for documentation
  std::function<std::optional<ValueError>(const nlohmann::json& json, T& value)> read;
  std::function<nlohmann::json(const T& value)> write;
};

namespace detail {

std::string JoinKey(std::string_view path, std::string_view key);
std::string JoinIndex(std::string_view path, std::size_t index);
void Report(Diagnostics& diagnostics, std::string path, ValueError error);

template <class T>
struct Scalar {
  static constexpr bool kIs = false;
};
template <>
struct Scalar<bool> {
  static constexpr bool kIs = true;
  static constexpr FieldKind kKind = FieldKind::kBool;
  static std::optional<ValueError> Read(const nlohmann::json& j, bool& out) { return ReadBool(j, out); }
  static nlohmann::json Write(bool v) { return v; }
};
template <>
struct Scalar<std::int32_t> {
  static constexpr bool kIs = true;
  static constexpr FieldKind kKind = FieldKind::kInt32;
  static std::optional<ValueError> Read(const nlohmann::json& j, std::int32_t& out) {
    return ReadInt32(j, out);
  }
  static nlohmann::json Write(std::int32_t v) { return v; }
};
template <>
struct Scalar<float> {
  static constexpr bool kIs = true;
  static constexpr FieldKind kKind = FieldKind::kFloat;
  static std::optional<ValueError> Read(const nlohmann::json& j, float& out) { return ReadFloat(j, out); }
  static nlohmann::json Write(float v) { return WriteFloat(v); }
};
template <>
struct Scalar<std::string> {
  static constexpr bool kIs = true;
  static constexpr FieldKind kKind = FieldKind::kString;
  static std::optional<ValueError> Read(const nlohmann::json& j, std::string& out) {
    return ReadString(j, out);
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <class T>
struct Vector {
  static constexpr bool kIs = false;
};
template <class E, class A>
struct Vector<std::vector<E, A>> {
  static constexpr bool kIs = true;
  using Element = E;
};

}  // namespace detail

/// One field of a record type `R`: its shape plus how to read and write it. Made by Field().
template <class R>
struct FieldDef {
  FieldShape shape;
  /// Reads `json` into the field of `record`; `path` is the field's own key path.
  std::function<void(R& record, const nlohmann::json& json, Diagnostics& diagnostics,
                     const std::string& path)>
      read;
  std::function<nlohmann::json(const R& record)> write;
};

/// The fields of record type `R`. Build once (a function-local static) and keep for the program's
/// life: nested fields refer to their tables by address. Immutable after construction, so reads from
/// several threads at once are safe as long as each reads into its own record and diagnostics.
template <class R>
class FieldTable : public TableShape {
 public:
  FieldTable(std::initializer_list<FieldDef<R>> fields) {
    for (const FieldDef<R>& field : fields) {
      AddShape(field.shape);
      fields_.push_back({field.read, field.write});
    }
  }

  /// Reads `json` over `record` by the reading rule at the top of this file. `path` names the record
  /// in issues ("" for a document's root). A `json` that is not an object is one wrong-type issue at
  /// `path` and changes nothing. Never throws except on memory exhaustion; does not log. Recursion
  /// follows the nesting of `json`, which Parse bounds.
  void ReadOver(R& record, const nlohmann::json& json, Diagnostics& diagnostics,
                std::string_view path = {}) const {
    if (!json.is_object()) {
      detail::Report(diagnostics, std::string(path), WrongType("an object", json));
      return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string& key = it.key();
      std::string fieldPath = detail::JoinKey(path, key);
      const std::optional<std::size_t> index = IndexOf(key);
      if (!index) {
        diagnostics.Add({IssueKind::kUnknownKey, std::move(fieldPath), "unknown key", Suggest(key)});
        continue;
      }
      fields_[*index].read(record, it.value(), diagnostics, fieldPath);
    }
  }

  /// Every field of `record` as a JSON object, in the form ReadOver accepts.
  nlohmann::json Write(const R& record) const {
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < fields_.size(); ++i) out[Fields()[i].key] = fields_[i].write(record);
    return out;
  }

 private:
  struct Access {
    decltype(FieldDef<R>::read) read;
    decltype(FieldDef<R>::write) write;
  };
  std::vector<Access> fields_;
};

/// A scalar field (bool, std::int32_t, float, std::string) or an array of scalars.
template <class R, class T>
FieldDef<R> Field(std::string key, T R::*member) {
  if constexpr (detail::Scalar<T>::kIs) {
    using S = detail::Scalar<T>;
    return {
        FieldShape{std::move(key), S::kKind, S::kKind, nullptr, {}},
        [member](R& record, const nlohmann::json& json, Diagnostics& diagnostics, const std::string& path) {
          // The scalar readers write only on success, so the member can be the target.
          if (auto error = S::Read(json, record.*member))
            detail::Report(diagnostics, path, std::move(*error));
        },
        [member](const R& record) { return S::Write(record.*member); }};
  } else {
    static_assert(detail::Vector<T>::kIs,
                  "a field is bool, std::int32_t, float, std::string, a record (pass its table), a "
                  "std::vector of those, or a custom type (pass a Codec)");
    using E = typename detail::Vector<T>::Element;
    static_assert(detail::Scalar<E>::kIs, "a std::vector of records needs the element's table");
    using S = detail::Scalar<E>;
    return {
        FieldShape{std::move(key), FieldKind::kArray, S::kKind, nullptr, {}},
        [member](R& record, const nlohmann::json& json, Diagnostics& diagnostics, const std::string& path) {
          if (!json.is_array()) {
            detail::Report(diagnostics, path, WrongType("an array", json));
            return;
          }
          T items;
          items.reserve(json.size());
          for (std::size_t i = 0; i < json.size(); ++i) {
            E item{};
            if (auto error = S::Read(json[i], item)) {
              detail::Report(diagnostics, detail::JoinIndex(path, i), std::move(*error));
              return;
            }
            items.push_back(std::move(item));
          }
          record.*member = std::move(items);
        },
        [member](const R& record) {
          nlohmann::json out = nlohmann::json::array();
          for (const auto& item : record.*member) out.push_back(S::Write(item));
          return out;
        }};
  }
}

/// A nested record read over in place, or an array of records: a JSON array of objects replaces the
/// vector, each element read over a default-constructed `Sub`. An array with any element that is not an
/// object is refused whole. `table` must outlive this table.
template <class R, class T, class Sub>
FieldDef<R> Field(std::string key, T R::*member, const FieldTable<Sub>& table) {
  const FieldTable<Sub>* nested = &table;
  if constexpr (std::is_same_v<T, Sub>) {
    return {FieldShape{std::move(key), FieldKind::kRecord, FieldKind::kRecord, nested, {}},
            [member, nested](R& record, const nlohmann::json& json, Diagnostics& diagnostics,
                             const std::string& path) {
              nested->ReadOver(record.*member, json, diagnostics, path);
            },
            [member, nested](const R& record) { return nested->Write(record.*member); }};
  } else {
    static_assert(detail::Vector<T>::kIs && std::is_same_v<typename detail::Vector<T>::Element, Sub>,
                  "a table goes with a member of its record type or a std::vector of it");
    return {FieldShape{std::move(key), FieldKind::kArray, FieldKind::kRecord, nested, {}},
            [member, nested](R& record, const nlohmann::json& json, Diagnostics& diagnostics,
                             const std::string& path) {
              if (!json.is_array()) {
                detail::Report(diagnostics, path, WrongType("an array of objects", json));
                return;
              }
              for (std::size_t i = 0; i < json.size(); ++i) {
                if (!json[i].is_object()) {
                  detail::Report(diagnostics, detail::JoinIndex(path, i), WrongType("an object", json[i]));
                  return;
                }
              }
              T items(json.size());
              for (std::size_t i = 0; i < json.size(); ++i) {
                nested->ReadOver(items[i], json[i], diagnostics, detail::JoinIndex(path, i));
              }
              record.*member = std::move(items);
            },
            [member, nested](const R& record) {
              nlohmann::json out = nlohmann::json::array();
              for (const Sub& item : record.*member) out.push_back(nested->Write(item));
              return out;
            }};
  }
}

/// A field of any type, read and written by `codec`.
template <class R, class T>
FieldDef<R> Field(std::string key, T R::*member, Codec<T> codec) {
  assert(codec.read && codec.write && "a Codec needs both a reader and a writer");
  std::string form = codec.form;
  return {FieldShape{std::move(key), FieldKind::kCustom, FieldKind::kCustom, nullptr, std::move(form)},
          [member, read = codec.read](R& record, const nlohmann::json& json, Diagnostics& diagnostics,
                                      const std::string& path) {
            T value = record.*member;
            std::optional<ValueError> error;
            try {
              error = read(json, value);
            } catch (const std::exception& exception) {
              error = ValueError{IssueKind::kRefused, std::string("reader failed: ") + exception.what()};
            }
            if (error) {
              detail::Report(diagnostics, path, std::move(*error));
            } else {
              record.*member = std::move(value);
            }
          },
          [member, write = codec.write](const R& record) { return write(record.*member); }};
}

}  // namespace lancer::json
