/*
 * Checks the store's everyday behaviour: typed values kept in memory, written on Flush or on a
 * clean close, and read back by a later Open of the same path. Most tests follow that path,
 * changing values in an inner block whose end closes the store, then reopening it to see what
 * reached the disk. Others look at the live store through its observer and its Entries list.
 * Failure is brought on by a child process that exits abruptly, by a second connection holding the
 * lock, and by a path where no database can live.
 */
#include "platform/store/prefs_store.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "support/temp_dir.h"

namespace lancer::store {

// Found by the test framework next to the type.
void PrintTo(const StoreEntry& e, std::ostream* out) {
  *out << e.key << " " << e.type << " \"" << e.value << "\"" << (e.pending ? " pending" : "");
}

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string at -O2.
std::string NumberedKey(std::string_view prefix, std::size_t number) {
  std::string key(prefix);
  key += std::to_string(number);
  return key;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Each call opens the same path again, so a test that checks persistence must let go of its
  // first store before calling this a second time.
  std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(file_); }

  lancer::testing::TempDir dir_;
  // Nested so that every test also covers creating missing folders.
  std::filesystem::path file_ = dir_.Path() / "data" / "lancer" / "prefs.sqlite";
};

TEST_F(PrefsStoreTest, FlushedValuesAndDeletesSurviveReopen) {
  {
    auto store = Open();
    ASSERT_FALSE(store->IsInMemory());
    store->SetInt("coins", 250);
    store->SetFloat("volume", 0.75f);
    store->SetString("name", "Ada");
    store->SetInt("gone", 1);
    EXPECT_EQ(store->GetInt("coins"), 250);  // visible before any flush
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("gone");
    store->SetInt("coins", 300);
    EXPECT_FALSE(store->HasKey("gone"));
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), 300);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("name"), "Ada");
  EXPECT_FALSE(store->HasKey("gone"));
  // A missing key gives the type's zero or empty value unless the caller passes a fallback.
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", -4), -4);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "none"), "none");
}

// The flush must clear the old rows before it writes the new ones; the other way round, b and c
// would be lost. b exists both before and after the DeleteAll, so its value of 3 also shows that
// the later set wins.
TEST_F(PrefsStoreTest, DeleteAllThenSetsInOneFlushKeepsOnlyTheNewKeys) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("b", 3);
    store->SetInt("c", 4);
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("b"), 3);
  EXPECT_EQ(store->GetInt("c"), 4);
}

TEST_F(PrefsStoreTest, CleanCloseKeepsPendingChanges) {
  {
    auto store = Open();
    store->SetInt("kept", 1);
    store->SetInt("deleted", 2);
    ASSERT_TRUE(store->Flush());
    // No flush follows these two changes, so only closing the store at the end of the block can
    // write them.
    store->SetInt("kept", 5);
    store->DeleteKey("deleted");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("kept"), 5);
  EXPECT_FALSE(store->HasKey("deleted"));
}

TEST_F(PrefsStoreTest, CrashLosesOnlyUnflushedChanges) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves through _exit on each path, so it never runs the fixture's destructors, and
  // the folder stays in place for the parent.
  if (child == 0) {
    auto store = Open();
    store->SetInt("flushed", 1);
    // Failure is passed on as an exit status, because a test assertion failing in the child would
    // not be recorded in the parent.
    if (!store->Flush()) _exit(2);
    store->SetInt("flushed", 2);
    store->SetInt("unflushed", 3);
    _exit(0);  // no destructor runs: as good as a crash for the file
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  auto store = Open();
  // The value is 1, not 2: the second set was still pending when the child ended.
  EXPECT_EQ(store->GetInt("flushed"), 1);
  EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesTheFallbackAndSettingReplacesTheType) {
  {
    auto store = Open();
    store->SetInt("int", 12);
    store->SetFloat("float", 1.5f);
    store->SetString("string", "12");
    store->SetInt("retyped", 7);
    ASSERT_TRUE(store->Flush());
    store->SetString("retyped", "seven");
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  // Each fallback differs from what a conversion would give. The stored int 12 read as a float
  // must return -1, not 12.
  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("string", -1), -1);  // never parsed
  EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("retyped"), "seven");
  EXPECT_EQ(store->GetInt("retyped", -1), -1);
  EXPECT_TRUE(store->HasKey("retyped"));

  store->SetFloat("retyped", 2.0f);  // within one pending batch too
  EXPECT_EQ(store->GetString("retyped", "fallback"), "fallback");
  EXPECT_EQ(store->GetFloat("retyped"), 2.0f);
}

TEST_F(PrefsStoreTest, FloatsAndIntsComeBackBitForBit) {
  // Includes values that ordinary conversion or comparison would blur: both zeros, the smallest
  // denormal, the infinities and two NaNs with particular bits.
  const std::vector<float> floats = {
      0.1f,
      -0.0f,
      0.0f,
      1.0f,
      -3.0f,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(0x7fc12345u),  // quiet NaN with a payload
      std::bit_cast<float>(0xff800001u),  // negative signalling NaN
  };
  const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  {
    auto store = Open();
    for (std::size_t i = 0; i < floats.size(); ++i) store->SetFloat(NumberedKey("f", i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt(NumberedKey("i", i), ints[i]);
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  for (std::size_t i = 0; i < floats.size(); ++i) {
    SCOPED_TRACE("float case " + std::to_string(i));
    // Bits are compared because a NaN never equals itself, while -0.0 equals 0.0. The fallback 42
    // is not among the cases, so a missing key cannot pass unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(NumberedKey("f", i), 42.0f)),
              std::bit_cast<std::uint32_t>(floats[i]));
  }
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt(NumberedKey("i", i), 42), ints[i]);
}

TEST_F(PrefsStoreTest, KeysAndStringsAreStoredVerbatim) {
  // Covers quotes and SQL text, non-ASCII text, an empty key, pattern characters with an empty
  // value, and a value of 100,000 bytes. Pasting keys or values into SQL text would break several
  // of them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
      {"quote\"d 'key'", "it's \"quoted\""},
      {"ключ ✓", "日本語 🎯 émoji"},
      {"", "empty key"},
      {"%_*?[", ""},
      {"long", std::string(100000, 'z')},
  };
  {
    auto store = Open();
    for (const auto& [key, value] : cases) store->SetString(key, value);
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store->HasKey(key));
    // The fallback tells a stored empty string apart from a missing key.
    EXPECT_EQ(store->GetString(key, "fallback"), value);
  }
}

TEST_F(PrefsStoreTest, ObserverSeesEveryCallInOrder) {
  auto store = Open();
  std::vector<std::string> seen;
  // Each event becomes one line of kind, key and value, and flushes add the number of keys written
  // and the outcome. A delete has an empty value, and a flush has neither key nor value.
  store->SetObserver([&](const StoreEvent& event) {
    seen.push_back(std::string(EventKindName(event.kind)) + " " + event.key + "=" + event.value +
                   (event.kind == StoreEvent::Kind::kFlush ? " written " + std::to_string(event.keysWritten) +
                                                                 (event.success ? " ok" : " failed")
                                                           : ""));
  });
  store->SetInt("a", 1);
  store->SetFloat("b", 0.1f);
  store->SetString("c", "x y");
  store->DeleteKey("a");
  store->Flush();
  store->DeleteAll();
  store->Flush();
  // Detaching stops further events, as "unseen" shows. It also matters for lifetime: seen is
  // declared after store and so is destroyed first, and an attached lambda would be left with a
  // dead reference.
  store->SetObserver(nullptr);
  store->SetInt("unseen", 1);

  const std::vector<std::string> expected = {
      "set-int a=1",          "set-float b=0.1",      "set-string c=x y", "delete a=",
      "flush = written 3 ok",  // b, c and the deleted a
      "delete-all =",         "flush = written 0 ok",
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(PrefsStoreTest, FailedFlushKeepsChangesPendingForTheNextOne) {
  PrefsStore::Options options;
  // Keeps the wait for the lock short, since the flush below is meant to run into it.
  options.busyTimeoutMs = 10;
  auto store = PrefsStore::Open(file_, options);
  ASSERT_FALSE(store->IsInMemory());

  // Another writer holding the lock makes the flush fail without damaging anything.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
  // statement, and the flush could succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("score", 9);
  {
    log::ScopedCapture capture;
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(capture.Contains(log::Level::kError, "database is locked"));
  }
  EXPECT_EQ(store->GetInt("score"), 9);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // Nothing was set again after the failure, so this flush can only write the score if the failed
  // one left it pending.
  EXPECT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(Open()->GetInt("score"), 9);
}

TEST_F(PrefsStoreTest, EntriesListEachKeyWithItsTypeTextAndWhetherItWaitsForAFlush) {
  auto store = Open();
  store->SetInt("b", 7);
  store->SetFloat("a", 0.1f);
  store->SetString("c", "x = 1");
  ASSERT_TRUE(store->Flush());
  store->SetInt("b", -8);
  store->DeleteKey("c");
  // The list is ordered by key, not by when values were set, and shows the current value, not the
  // flushed one. c is left out as soon as it is deleted, even though its removal still waits for a
  // flush.
  EXPECT_EQ(store->Entries(),
            (std::vector<StoreEntry>{{"a", "float", "0.1", false}, {"b", "int", "-8", true}}));

  // Everything waits for the flush that rewrites the file after a DeleteAll.
  store->DeleteAll();
  store->SetString("z", "");
  store->SetFloat("y", 2.0f);
  EXPECT_EQ(store->Entries(),
            (std::vector<StoreEntry>{{"y", "float", "2", true}, {"z", "string", "", true}}));
  ASSERT_TRUE(store->Flush());
  store.reset();
  // After the reopen the same entries are no longer pending, because they were loaded from the
  // file.
  EXPECT_EQ(Open()->Entries(),
            (std::vector<StoreEntry>{{"y", "float", "2", false}, {"z", "string", "", false}}));
}

// With no file to write to, a flush fails and the entry keeps its pending mark, while the value
// itself stays readable.
TEST_F(PrefsStoreTest, EntriesOfAStoreWithoutAFileStayPending) {
  log::ScopedCapture capture;
  auto store = PrefsStore::Open(dir_.Path());  // a folder: no database can live there
  ASSERT_TRUE(store->IsInMemory());
  store->SetInt("k", 1);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->Entries(), (std::vector<StoreEntry>{{"k", "int", "1", true}}));
}

}  // namespace
}  // namespace lancer::store
