// libFuzzer target for the remote values document: the reader the running game applies and the linter
// live-ops run, on any text.
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DLANCER_BUILD_FUZZ=ON
//   cmake --build build/fuzz --target remote_values_fuzz
//   build/fuzz/fuzz/remote_values_fuzz -dict=fuzz/json.dict -max_total_time=60 fuzz/corpus/remote_values
//
// Properties beyond "no crash": a refused text leaves the tree exactly as it was; reading the same text
// twice changes nothing the second time; the linter calls a text unreadable exactly when the reader
// refuses it for not parsing, and clean only when the reader found nothing; a text applied or called
// clean was read to its end (it holds no NUL, which nlohmann's lexer takes for the end of input).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/log/log.h"
#include "remote_config/document_linter.h"
#include "remote_config/remote_values_reader.h"
#include "remote_config/remote_values_tables.h"

namespace {

namespace rc = lancer::remote_config;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    lancer::log::Logger().set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  rc::RemoteValuesLoad tree = rc::DefaultRemoteValuesLoad();
  const nlohmann::json before = rc::RemoteValuesLoadTable().Write(tree);
  const rc::ReadOutcome first = rc::ReadRemoteValues(text, tree);
  const nlohmann::json afterFirst = rc::RemoteValuesLoadTable().Write(tree);
  if (!first.applied) Check(afterFirst == before, "a refused text changed the tree");

  const rc::ReadOutcome second = rc::ReadRemoteValues(text, tree);
  Check(second.applied == first.applied, "the same text read differently");
  Check(rc::RemoteValuesLoadTable().Write(tree) == afterFirst, "reading the same text twice changed more");

  const rc::LintReport report = rc::LintRemoteValues(text);
  if (report.status == rc::LintReport::Status::kClean)
    Check(first.applied && first.issues.Empty(), "clean but the reader complained");
  if (first.applied)
    Check(report.status != rc::LintReport::Status::kUnreadable, "applied but called unreadable");
  const bool wholeTextRead = text.find('\0') == std::string_view::npos;
  if (first.applied) Check(wholeTextRead, "applied a text whose end was never read");
  if (report.status == rc::LintReport::Status::kClean) Check(wholeTextRead, "clean but not read to its end");
  return 0;
}
