// libFuzzer target for level files: the reader, the checks and the builder's reference pass, on any
// text.
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DLANCER_BUILD_FUZZ=ON
//   cmake --build build/fuzz --target level_reader_fuzz
//   build/fuzz/fuzz/level_reader_fuzz -dict=fuzz/levels.dict -max_total_time=60 fuzz/corpus/levels
//
// Properties beyond "no crash": a text is unreadable exactly when it does not parse; a level comes back
// exactly when there are no errors; every problem of a readable text has a line and column inside the
// text, and one about a key points at the opening quote of that key; reading twice gives the same messages; a
// level that reads builds with every kind registered, and every reference handed to a resolver is an object
// of the same copy of the level.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "content/levels/level_builder.h"
#include "content/levels/level_check.h"
#include "content/levels/level_reader.h"
#include "platform/engine/world.h"
#include "platform/json/parse.h"
#include "platform/log/log.h"

namespace {

namespace content = lancer::content;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

std::size_t LineCount(std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The byte at a 1-based line and column, or '\0' past the end.
char At(std::string_view text, lancer::json::TextPosition where) {
  std::size_t line = 1;
  std::size_t offset = 0;
  while (line < where.line && offset < text.size()) line += text[offset++] == '\n';
  offset += where.column - 1;
  return offset < text.size() ? text[offset] : '\0';
}

// Every problem of a readable text has a place in it, and one about a key points at that key's quote.
void CheckPlace(std::string_view text, const content::LevelIssue& issue) {
  Check(issue.where && issue.where->line >= 1 && issue.where->line <= LineCount(text),
        "a problem without a place");
  if (!issue.key.empty()) Check(At(text, *issue.where) == '"', "a problem about a key points elsewhere");
}

const content::LevelBuilder& Builder() {
  static const content::LevelBuilder builder = [] {
    content::LevelBuilder made;
    for (const content::KindRow& row : content::Kinds()) {
      made.Register(
          row.kind,
          [](const content::LevelEntry& entry) {
            return lancer::engine::Template{std::string(entry.Kind()), {}};
          },
          [](lancer::engine::GameObject& object, const content::LevelEntry&,
             const content::LevelReferences& refs) {
            lancer::engine::Transform& root = object.GetTransform().Root();
            for (const auto& [key, target] : refs) {
              Check(!target || &target->GetTransform().Root() == &root,
                    "a reference left its copy of the level");
            }
          });
    }
    return made;
  }();
  return builder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    lancer::log::Logger().set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const content::LevelRead read = content::ReadLevel(text, "fuzz.json");
  Check(read.unreadable == !lancer::json::Parse(text, content::LevelLimits()).Ok(),
        "unreadable does not match the parser");
  Check(read.level.has_value() == read.issues.empty(), "a level came back with errors, or none without");
  if (!read.unreadable) {
    for (const content::LevelIssue& issue : read.issues) CheckPlace(text, issue);
  }
  const content::LevelRead again = content::ReadLevel(text, "fuzz.json");
  Check(again.issues.size() == read.issues.size(), "the same text read differently");
  for (std::size_t i = 0; i < read.issues.size(); ++i) {
    Check(again.issues[i].ToString("f") == read.issues[i].ToString("f"), "the same text read differently");
  }
  if (!read.level) return 0;

  for (const content::LevelIssue& issue : content::CheckLevel(*read.level)) CheckPlace(text, issue);
  lancer::engine::World world;
  auto recipe = Builder().MakeTemplate(*read.level);
  Check(recipe.Ok(), "a kind without a factory");
  world.Instantiate(recipe.Value());
  world.Instantiate(recipe.Value());
  return 0;
}
