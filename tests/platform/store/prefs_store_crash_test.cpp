// A writer killed at a random moment must leave a file that opens cleanly and holds every value whose
// Flush had returned.

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_files.h"
#include "support/temp_dir.h"

namespace lancer::store {
namespace {

constexpr int kKeys = 50;

std::string Key(std::int64_t counter) {
  return "key" + std::to_string(counter % kKeys);
}

bool ReadFull(int fd, std::int64_t& value) {
  auto* bytes = reinterpret_cast<char*>(&value);
  std::size_t done = 0;
  while (done < sizeof value) {
    const ssize_t got = read(fd, bytes + done, sizeof value - done);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Child side: set and flush forever, acknowledging each counter once its Flush has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, std::int64_t first, int ackFd) {
  auto store = PrefsStore::Open(file);
  if (store->IsInMemory()) _exit(2);
  for (std::int64_t counter = first; counter < first + 1'000'000; ++counter) {
    store->SetInt(Key(counter), static_cast<std::int32_t>(counter));
    if (!store->Flush()) _exit(3);
    if (write(ackFd, &counter, sizeof counter) != sizeof counter) _exit(4);
  }
  _exit(5);
}

TEST(PrefsStoreCrash, SigkillKeepsEveryAcknowledgedFlush) {
  lancer::testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.sqlite";
  const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::array<std::int64_t, kKeys> lastAcked;
  lastAcked.fill(-1);
  std::int64_t first = 0;

  // Each round restarts on the file the previous kill left behind.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file, first, fds[1]);
    }
    close(fds[1]);

    const int acksBeforeKill = 100 + static_cast<int>(random() % 150);
    std::int64_t newest = first - 1;
    std::int64_t counter = 0;
    for (int i = 0; i < acksBeforeKill && ReadFull(fds[0], counter); ++i) newest = counter;
    usleep(random() % 3000);  // land the kill anywhere in a flush
    kill(child, SIGKILL);
    // Acknowledgements already in the pipe count too: their flushes had returned.
    while (ReadFull(fds[0], counter)) newest = counter;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    ASSERT_GE(newest, first + acksBeforeKill - 1);
    for (std::int64_t acked = first; acked <= newest; ++acked) lastAcked[acked % kKeys] = acked;

    log::ScopedCapture capture;
    auto store = PrefsStore::Open(file);
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
    for (int key = 0; key < kKeys; ++key) {
      if (lastAcked[key] < 0) continue;
      const std::int64_t value = store->GetInt(Key(key), -1);
      // At least the acknowledged value; at most the one flush that may have committed unacknowledged.
      EXPECT_GE(value, lastAcked[key]) << Key(key);
      EXPECT_LE(value, newest + 1) << Key(key);
      EXPECT_EQ(value % kKeys, key) << Key(key);
    }
    first = newest + 2;
  }
  for (const std::string& name : testing::Names(dir.Path())) {
    EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace lancer::store
