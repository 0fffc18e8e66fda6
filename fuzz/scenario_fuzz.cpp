// libFuzzer target for scenarios of `lancer ads-sim`: the reader on any text (the run itself is not
// started).
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DLANCER_BUILD_FUZZ=ON
//   cmake --build build/fuzz --target scenario_fuzz
//   build/fuzz/fuzz/scenario_fuzz -dict=fuzz/json.dict -max_total_time=60 fuzz/corpus/scenario
//
// Properties beyond "no crash": a scenario comes back exactly when there are no issues; a text read as a
// scenario was read to its end (it holds no NUL, which nlohmann's lexer takes for the end of input); the
// same text reads the same way twice; every issue line is valid UTF-8.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "sim/scenario.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property violated: %s\n", what);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    lancer::log::Logger().set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Profile paths are read relative to a folder that holds none.
  const lancer::sim::ScenarioRead first = lancer::sim::ReadScenario(text, "/nonexistent-fuzz-dir");
  Check(first.scenario.has_value() == first.issues.empty(), "a scenario exactly when there are no issues");
  if (first.scenario) Check(text.find('\0') == std::string_view::npos, "ran a text whose end was never read");
  for (const lancer::sim::ScenarioIssue& issue : first.issues)
    Check(IsValidUtf8(issue.ToString()), "issue lines are valid UTF-8");
  const lancer::sim::ScenarioRead second = lancer::sim::ReadScenario(text, "/nonexistent-fuzz-dir");
  Check(second.issues.size() == first.issues.size(), "the same text read differently");
  return 0;
}
