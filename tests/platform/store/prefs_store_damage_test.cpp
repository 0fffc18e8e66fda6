// Bad, unusable and damaged files: the store must never crash or lose the player's session on them.

#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/store/corrupt_file.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_files.h"
#include "support/temp_dir.h"

namespace lancer::store {
namespace {

using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Shorter results
// are prefixes of longer ones, since each call starts the generator again.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// The bytes of a real store big enough to span many pages.
std::string RealDatabase(const std::filesystem::path& scratch) {
  {
    // The inner block destroys the store before the file is read. Nothing is flushed explicitly,
    // so it is the clean close that puts the values on disk. They alone take 500 * 100 = 50,000
    // bytes, more than twelve pages of 4096.
    auto store = PrefsStore::Open(scratch);
    for (int i = 0; i < 500; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
  }
  return ReadBytes(scratch);
}

// `prefs.sqlite.corrupt-YYYYMMDDTHHMMSSZ`, nothing after it.
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "prefs.sqlite.corrupt-";
  // The stamp is 16 characters: 8 digits, T, 6 digits, Z. Requiring the exact length rejects
  // companions such as "-wal" and names with a number added.
  if (name.size() != prefix.size() + 16 || name.rfind(prefix, 0) != 0) return false;
  const std::string stamp = name.substr(prefix.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    // The cast is needed because isdigit is undefined for negative char values other than EOF.
    const bool fits = i == 8    ? stamp[i] == 'T'
                      : i == 15 ? stamp[i] == 'Z'
                                : std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    if (!fits) return false;
  }
  return true;
}

// Describes one kind of bad content. The function may build a real store at the scratch path to
// derive its bytes from; cases that need none ignore the argument.
struct DamageCase {
  std::string name;
  std::function<std::string(const std::filesystem::path& scratch)> contents;
};
// Found by the test framework through the argument's namespace, so a failure prints the case name
// instead of raw object bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

// Gives each case its own folder. dir_ must stay declared before file_, whose initializer uses it.
class PrefsStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  lancer::testing::TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "prefs.sqlite";
};

// Plants the bad bytes with a stale -wal and -shm beside them, opens the store, and checks that
// all three were renamed together and that the replacement file works and reopens.
TEST_P(PrefsStoreDamageTest, BadFileIsMovedAsideWithItsCompanionsAndAFreshStoreStarts) {
  const std::string bad = GetParam().contents(dir_.Path() / "scratch.sqlite");
  // Only the cases built from a real database create this file; for the others remove finds
  // nothing and returns false.
  std::filesystem::remove(dir_.Path() / "scratch.sqlite");
  WriteBytes(file_, bad);
  // Left behind, a stale journal would be replayed into the fresh file.
  const std::string wal = "stale wal " + RandomBytes(64);
  WriteBytes(dir_.Path() / "prefs.sqlite-wal", wal);
  WriteBytes(dir_.Path() / "prefs.sqlite-shm", "stale shm");
  {
    log::ScopedCapture capture;
    auto store = PrefsStore::Open(file_);
    EXPECT_TRUE(capture.Contains(log::Level::kError, file_.string() + " is not a usable database ("));
    ASSERT_FALSE(store->IsInMemory());
    // The cases made from a real store did contain "key 1", so this shows that the new store
    // starts empty instead of salvaging old rows.
    EXPECT_FALSE(store->HasKey("key 1"));
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Flush());
  }

  std::string moved;
  for (const std::string& name : Names(dir_.Path())) {
    // Companions fail the length check, so only the main file's new name can be picked, and the
    // companion names are derived from it below.
    if (IsMovedAsideName(name)) moved = name;
  }
  ASSERT_FALSE(moved.empty()) << "no moved-aside file";
  // The moved file must keep its exact bytes, so nothing may write to it before or after the
  // rename.
  EXPECT_EQ(ReadBytes(dir_.Path() / moved), bad);
  EXPECT_EQ(ReadBytes(dir_.Path() / (moved + "-wal")), wal);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / (moved + "-shm")));  // SQLite rewrites its index

  // A second open must log nothing: the replacement is a sound database and is not moved aside
  // again.
  log::ScopedCapture capture;
  auto reopened = PrefsStore::Open(file_);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(reopened->GetInt("fresh"), 1);
}

// The contents range from plainly foreign bytes to files that start like a real database.
// ShortHeader is the first 15 bytes of SQLite's 16-byte file signature, lacking the closing zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsStoreDamageTest,
    ::testing::Values(DamageCase{"RandomBytes", [](const auto&) { return RandomBytes(8192); }},
                      DamageCase{"TextFile",
                                 [](const auto&) { return std::string("volume=0.5\nname=Ada\n"); }},
                      DamageCase{"ShortHeader", [](const auto&) { return std::string("SQLite format 3"); }},
                      DamageCase{"TruncatedDatabase",
                                 [](const auto& scratch) {
                                   const std::string real = RealDatabase(scratch);
                                   // The first half keeps a valid header, but the pages it refers
                                   // to in the second half are gone.
                                   return real.substr(0, real.size() / 2);
                                 }},
                      DamageCase{"OverwrittenPage",
                                 [](const auto& scratch) {
                                   std::string real = RealDatabase(scratch);
                                   // Overwrites bytes 8192 to 12287, the third page at a page size
                                   // of 4096. The header and the file size stay right, so looking
                                   // at the start of the file alone would not reveal the damage.
                                   real.replace(2 * 4096, 4096, RandomBytes(4096));
                                   return real;
                                 }}),
    [](const auto& param) { return param.param.name; });

// SQLite treats a zero-length file as a new database, so the store must use it in place, with no
// error logged and nothing moved aside.
TEST(PrefsStoreEmptyFile, IsAnEmptyDatabaseNotADamagedOne) {
  lancer::testing::TempDir dir;
  WriteBytes(dir.Path() / "prefs.sqlite", "");
  log::ScopedCapture capture;
  auto store = PrefsStore::Open(dir.Path() / "prefs.sqlite");
  EXPECT_FALSE(store->IsInMemory());
  store->SetInt("a", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(Names(dir.Path()).count("prefs.sqlite"), 1u);
  for (const std::string& name : Names(dir.Path()))
    EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

// Damage can also turn up during a flush. The store then has to replace the file and write
// everything it holds in memory, not only what changed since the last flush.
TEST(PrefsStoreDamage, FileDamagedWhileOpenIsReplacedAndTheWholeStoreRewritten) {
  lancer::testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.sqlite";
  PrefsStore::Options options;
  options.journalMode = JournalMode::kDelete;  // every flush reads the main file, so damage is seen
  auto store = PrefsStore::Open(file, options);
  store->SetInt("early", 1);
  ASSERT_TRUE(store->Flush());
  // Keeps the file size, so only the content gives the damage away.
  WriteBytes(file, RandomBytes(ReadBytes(file).size()));

  // Only "late" is pending at this point. "early" was flushed to the file just destroyed, so
  // finding it after the reopen proves that the full contents were rewritten.
  store->SetInt("late", 2);
  log::ScopedCapture capture;
  // Finding the damage, replacing the file and rewriting it all happen within this one call, which
  // still reports success.
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(capture.Contains(log::Level::kError, "is not a usable database"));
  store.reset();

  auto reopened = PrefsStore::Open(file, options);
  EXPECT_EQ(reopened->GetInt("early"), 1);
  EXPECT_EQ(reopened->GetInt("late"), 2);
  EXPECT_EQ(Names(dir.Path()).size(), 2u);  // the fresh file and the moved-aside one
}

// A candidate name counts as free only if neither it nor its companions exist. Here the plain name
// is taken by "older", and "-1" is free itself but has a "-wal" left over, so "-2" is chosen.
// Using "-1" would pair the moved file with another database's journal.
TEST(MoveCorruptFileAside, PicksTheFirstNameWhoseWholeSetIsFree) {
  lancer::testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.sqlite";
  constexpr std::time_t kWhen = 1709618828;  // 2024-03-05 06:07:08 UTC
  EXPECT_EQ(CorruptSuffix(kWhen), ".corrupt-20240305T060708Z");
  WriteBytes(file, "bad");
  WriteBytes(dir.Path() / "prefs.sqlite-journal", "journal");
  WriteBytes(dir.Path() / "prefs.sqlite.corrupt-20240305T060708Z", "older");
  WriteBytes(dir.Path() / "prefs.sqlite.corrupt-20240305T060708Z-1-wal", "older wal");

  const auto moved = MoveCorruptFileAside(file, kWhen);
  ASSERT_TRUE(moved.Ok()) << moved.GetError().message;
  EXPECT_EQ(moved.Value(), dir.Path() / "prefs.sqlite.corrupt-20240305T060708Z-2");
  EXPECT_EQ(ReadBytes(moved.Value()), "bad");
  // The journal follows its database under the same new name, since SQLite finds a journal by the
  // database's name.
  EXPECT_EQ(ReadBytes(dir.Path() / "prefs.sqlite.corrupt-20240305T060708Z-2-journal"), "journal");
  EXPECT_EQ(ReadBytes(dir.Path() / "prefs.sqlite.corrupt-20240305T060708Z"), "older");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.sqlite-journal"));
}

// One situation in which no database can be used at the path, though no file there is damaged.
struct UnusableCase {
  std::string name;
  bool needsPermissions;  // root ignores file modes
  // Builds the situation inside `dir` and returns the path to open.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> prepare;
};
void PrintTo(const UnusableCase& c, std::ostream* out) {
  *out << c.name;
}

class PrefsStoreUnusableTest : public ::testing::TestWithParam<UnusableCase> {};

// Covers the opposite outcome to a damaged file: the store keeps working in memory for the
// session, every flush reports failure, and whatever is on disk stays as it was.
TEST_P(PrefsStoreUnusableTest, RunsInMemoryAndSaysSo) {
  if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  lancer::testing::TempDir dir;
  const std::filesystem::path file = GetParam().prepare(dir.Path());
  // Taken after prepare and before Open, so any difference later on comes from the store.
  const auto namesBefore = Names(dir.Path());
  const bool isFile = std::filesystem::is_regular_file(file);
  const std::string bytesBefore = isFile ? ReadBytes(file) : "";

  log::ScopedCapture capture;
  auto store = PrefsStore::Open(file);
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_TRUE(capture.Contains(log::Level::kError, file.string()));

  std::vector<bool> flushResults;
  // The lambda refers to flushResults, so the vector has to live as long as the store can report a
  // flush; the reset below closes the store first.
  store->SetObserver([&](const StoreEvent& event) {
    if (event.kind == StoreEvent::Kind::kFlush) flushResults.push_back(event.success);
  });
  store->SetInt("session", 3);
  EXPECT_EQ(store->GetInt("session"), 3);
  // Drops the error logged by Open, so that the count below covers only the flushes.
  capture.Clear();
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(capture.Entries().size(), 1u) << "the lost flushes are reported once";
  // The observer hears of both failures, although the log mentions them once.
  EXPECT_EQ(flushResults, (std::vector<bool>{false, false}));
  // Closed before the folder is compared, so files created or moved during closing would be
  // noticed too.
  store.reset();
  EXPECT_EQ(Names(dir.Path()), namesBefore) << "nothing moved aside or created";
  if (isFile) {
    EXPECT_EQ(ReadBytes(file), bytesBefore) << "a file this build cannot use is left as it was";
  }
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);  // let TempDir clean up
}

INSTANTIATE_TEST_SUITE_P(Places, PrefsStoreUnusableTest,
                         ::testing::Values(UnusableCase{"ReadOnlyFolder", true,
                                                        [](const auto& dir) {
                                                          // Read and execute without write lets the folder be
                                                          // listed and entered, but no file can be created in
                                                          // it.
                                                          std::filesystem::permissions(
                                                              dir, std::filesystem::perms::owner_read |
                                                                       std::filesystem::perms::owner_exec);
                                                          return dir / "prefs.sqlite";
                                                        }},
                                           UnusableCase{"ParentIsAFile", false,
                                                        [](const auto& dir) {
                                                          // The path runs through a regular file, so the
                                                          // missing parent folder cannot be created either.
                                                          WriteBytes(dir / "data", "not a folder");
                                                          return dir / "data" / "prefs.sqlite";
                                                        }},
                                           UnusableCase{"PathIsAFolder", false,
                                                        [](const auto& dir) {
                                                          std::filesystem::create_directory(dir /
                                                                                            "prefs.sqlite");
                                                          return dir / "prefs.sqlite";
                                                        }},
                                           UnusableCase{"NewerSchemaVersion", false,
                                                        [](const auto& dir) {
                                                          sqlite3* db = nullptr;
                                                          sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
                                                          sqlite3_exec(db, "PRAGMA user_version = 99",
                                                                       nullptr, nullptr, nullptr);
                                                          sqlite3_close(db);
                                                          return dir / "prefs.sqlite";
                                                        }}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace lancer::store
