// Reading and linting remote values documents.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/parse.h"
#include "remote_config/document_linter.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::remote_config {
namespace {

// Target: at most 50 us median for the shipped document.
void BM_ReadShippedDocumentOverTheTree(benchmark::State& state) {
  RemoteValuesLoad tree;
  for (auto _ : state) {
    ReadShippedRemoteValues(tree);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_ReadShippedDocumentOverTheTree)->Unit(benchmark::kMicrosecond);

// The same text arriving from a service: parsed on every read.
void BM_ReadDocumentTextOverTheTree(benchmark::State& state) {
  RemoteValuesLoad tree;
  for (auto _ : state) {
    ReadOutcome outcome = ReadRemoteValues(DefaultRemoteValuesDocument(), tree);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_ReadDocumentTextOverTheTree)->Unit(benchmark::kMicrosecond);

// A document just under 1 MiB: the shipped one, padded with many unknown records to lint.
std::string NearlyOneMiB() {
  std::string text(DefaultRemoteValuesDocument());
  text.erase(text.rfind('}'));
  std::string padding;
  for (int i = 0; text.size() + padding.size() < (1 << 20) - 200; ++i) {
    padding += ",\n  \"Extra_" + std::to_string(i) +
               "\": {\"AdStatus\": true, \"AdType\": \"Max\", \"AdSize\": \"Big\"}";
  }
  return text + padding + "\n}";
}

// Target: under 100 ms for a 1 MiB document.
void BM_LintOneMiBDocument(benchmark::State& state) {
  const std::string document = NearlyOneMiB();
  for (auto _ : state) {
    LintReport report = LintRemoteValues(document);
    if (report.status != LintReport::Status::kProblems) state.SkipWithError("expected problems");
    benchmark::DoNotOptimize(report);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_LintOneMiBDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lancer::remote_config

namespace lancer::remote_config {
namespace {

// Where the time of a read of text goes: almost all of it is parsing.
void BM_ParseShippedDocument(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(json::Parse(DefaultRemoteValuesDocument()));
}
BENCHMARK(BM_ParseShippedDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::remote_config
