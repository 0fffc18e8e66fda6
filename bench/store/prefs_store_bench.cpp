// Cost of making one change durable: set one int and flush, per journal mode (both synchronous=FULL).
// Runs on the real disk under the system temp folder, since fsync is what is being measured.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "platform/store/prefs_store.h"

namespace lancer::store {
namespace {

void SetAndFlushOneInt(benchmark::State& state) {
  const auto mode = static_cast<JournalMode>(state.range(0));
  state.SetLabel(mode == JournalMode::kWal ? "WAL+FULL" : "DELETE+FULL");
  std::string folder = (std::filesystem::temp_directory_path() / "lancer-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("cannot create a temp folder");
    return;
  }
  {
    PrefsStore::Options options;
    options.journalMode = mode;
    auto store = PrefsStore::Open(std::filesystem::path(folder) / "prefs.sqlite", options);
    // A store of realistic size: a hundred settings and progress keys.
    for (int i = 0; i < 100; ++i) store->SetInt("key" + std::to_string(i), i);
    if (store->IsInMemory() || !store->Flush()) state.SkipWithError("store is not on disk");
    std::int32_t counter = 0;
    for (auto _ : state) {
      store->SetInt("coins", ++counter);
      if (!store->Flush()) {
        state.SkipWithError("flush failed");
        break;
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Real time: the flush mostly waits for the disk, which CPU time would not count.
BENCHMARK(SetAndFlushOneInt)
    ->ArgName("journal")
    ->Arg(static_cast<int>(JournalMode::kWal))
    ->Arg(static_cast<int>(JournalMode::kDelete))
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::store
