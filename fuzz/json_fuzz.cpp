// libFuzzer target for the JSON helpers: parsing with limits, and reading field tables over records.
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DLANCER_BUILD_FUZZ=ON
//   cmake --build build/fuzz --target json_fuzz
//   build/fuzz/fuzz/json_fuzz -dict=fuzz/json.dict -max_total_time=60 fuzz/corpus/json
//
// Beyond "no crash, no sanitizer report" it checks properties that tie the pieces together:
// - Parse agrees with nlohmann's own parser on every input inside the limits, and refuses exactly the
//   documents nested too deep; error positions lie inside the text; messages are valid UTF-8.
// - A clean verdict means the whole input was read: nlohmann's lexer takes a NUL for the end of input,
//   so no accepted text may hold one, and the oracle itself is not trusted past a NUL.
// - Reading a document over a record is idempotent, and what Write produces reads back, issue-free,
//   into the same record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/field_table.h"
#include "platform/json/parse.h"

namespace {

namespace json = lancer::json;

constexpr json::Limits kLimits{.maxBytes = 1 << 16, .maxDepth = 16};

void Check(bool condition, const char* what, std::string_view detail = {}) {
  if (condition) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::fwrite(detail.data(), 1, detail.size(), stderr);
  std::fputc('\n', stderr);
  std::abort();
}

bool IsValidUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// nlohmann's own verdict on the whole text: its lexer stops at a NUL, so a text holding one is not JSON.
bool IsWholeJson(std::string_view text) {
  return text.find('\0') == std::string_view::npos && nlohmann::json::accept(text);
}

int Depth(const nlohmann::json& root) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> todo{{&root, 0}};
  while (!todo.empty()) {
    const auto [node, depth] = todo.back();
    todo.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *node) todo.push_back({&child, depth + 1});
  }
  return deepest;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Leaf {
  bool b = false;
  std::int32_t i = 0;
  float f = 0;
  std::string s;
};

struct Node {
  std::string s;
  Vec3 v;
  std::vector<Node> kids;
};

struct Root {
  bool b = false;
  std::int32_t i = 0;
  float f = 0;
  std::string s;
  Leaf leaf;
  std::vector<Leaf> list;
  std::vector<std::int32_t> ints;
  std::vector<float> floats;
  Vec3 v;
  std::vector<Node> kids;
};

std::optional<json::ValueError> ReadVec3(const nlohmann::json& value, Vec3& out) {
  float* parts[] = {&out.x, &out.y, &out.z};
  const char* names[] = {"x", "y", "z"};
  if (value.is_array()) {
    if (value.size() != 3) return json::WrongType("[x, y, z]", value);
    for (std::size_t i = 0; i < 3; ++i) {
      if (auto error = json::ReadFloat(value[i], *parts[i])) return error;
    }
    return std::nullopt;
  }
  if (!value.is_object()) return json::WrongType("[x, y, z] or {x, y, z}", value);
  for (std::size_t i = 0; i < 3; ++i) {
    if (!value.contains(names[i])) continue;
    if (auto error = json::ReadFloat(value[names[i]], *parts[i])) return error;
  }
  return std::nullopt;
}

const json::Codec<Vec3> kVec3{
    "[x, y, z]", ReadVec3, [](const Vec3& v) {
      return nlohmann::json::array({json::WriteFloat(v.x), json::WriteFloat(v.y), json::WriteFloat(v.z)});
    }};

const json::FieldTable<Leaf>& LeafTable() {
  static const json::FieldTable<Leaf> table{
      json::Field("b", &Leaf::b),
      json::Field("i", &Leaf::i),
      json::Field("f", &Leaf::f),
      json::Field("s", &Leaf::s),
  };
  return table;
}

const json::FieldTable<Node>& NodeTable() {
  static const json::FieldTable<Node> table{
      json::Field("s", &Node::s),
      json::Field("v", &Node::v, kVec3),
      json::Field("kids", &Node::kids, table),
  };
  return table;
}

const json::FieldTable<Root>& RootTable() {
  static const json::FieldTable<Root> table{
      json::Field("b", &Root::b),
      json::Field("i", &Root::i),
      json::Field("f", &Root::f),
      json::Field("s", &Root::s),
      json::Field("leaf", &Root::leaf, LeafTable()),
      json::Field("list", &Root::list, LeafTable()),
      json::Field("ints", &Root::ints),
      json::Field("floats", &Root::floats),
      json::Field("v", &Root::v, kVec3),
      json::Field("kids", &Root::kids, NodeTable()),
  };
  return table;
}

void CheckParseError(std::string_view text, const json::ParseError& error) {
  Check(IsValidUtf8(error.message), "parse error message is valid UTF-8", error.message);
  if (error.line == 0) {
    Check(text.size() > kLimits.maxBytes, "only too-large documents have no position", error.message);
    return;
  }
  const json::TextPosition end = json::LineColumn(text, text.size());
  Check(error.line <= end.line, "error line lies inside the text", error.ToString());
  Check(error.line < end.line || error.column <= end.column, "error column lies inside the text",
        error.ToString());
  Check(error.column >= 1, "columns are 1-based", error.ToString());
}

void CheckReading(const nlohmann::json& document) {
  const auto& table = RootTable();
  Root record;
  json::Diagnostics diagnostics;
  table.ReadOver(record, document, diagnostics);
  for (const json::Issue& issue : diagnostics.Issues()) {
    Check(IsValidUtf8(issue.ToString()), "issue line is valid UTF-8", issue.path);
  }
  const nlohmann::json written = table.Write(record);

  Root again = record;
  json::Diagnostics ignored;
  table.ReadOver(again, document, ignored);
  Check(table.Write(again) == written, "reading the same document twice changes nothing more",
        document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

  Root copy;
  json::Diagnostics clean;
  table.ReadOver(copy, nlohmann::json::parse(written.dump()), clean);
  Check(clean.Empty(), "a written record reads back without issues",
        clean.Empty() ? "" : clean.Issues()[0].ToString());
  Check(table.Write(copy) == written, "a written record reads back into the same record", written.dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  json::ParseError error;
  lancer::Result<nlohmann::json> parsed = json::Parse(text, kLimits, &error);
  if (!parsed.Ok()) {
    CheckParseError(text, error);
    if (text.size() <= kLimits.maxBytes && IsWholeJson(text)) {
      Check(error.message.starts_with("nesting deeper than"), "valid JSON is refused only for depth",
            error.ToString());
      Check(Depth(nlohmann::json::parse(text)) > kLimits.maxDepth, "depth refusals are real",
            error.ToString());
    }
    return 0;
  }
  Check(text.find('\0') == std::string_view::npos, "an accepted text was read to its end (it holds no NUL)");
  Check(IsWholeJson(text), "whatever Parse accepts is JSON");
  Check(parsed.Value() == nlohmann::json::parse(text), "Parse builds the same tree as nlohmann");
  Check(Depth(parsed.Value()) <= kLimits.maxDepth, "accepted documents respect the depth bound");
  CheckReading(parsed.Value());
  return 0;
}
