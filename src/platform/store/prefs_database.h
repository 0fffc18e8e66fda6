#pragma once
// The SQLite side of PrefsStore: the file's layout, opening and checking it, and writing pending rows.
// Internal to the store; main thread only, like PrefsStore.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <sqlite3.h>

#include "platform/store/prefs_store.h"

namespace lancer::store::detail {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// An open, checked store file with the statements Flush needs. Closes the file when destroyed.
struct PrefsDatabase {
  // Declared first so it is closed after every statement is finalized.
  std::unique_ptr<sqlite3, SqliteCloser> handle;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement remove;
  Statement removeAll;
};

enum class OpenFailure {
  kNone,
  kCorrupt,   // not a readable database of ours: move it aside
  kUnusable,  // cannot be opened or written, or written by a newer build: leave it alone
};

struct OpenedDatabase {
  std::unique_ptr<PrefsDatabase> db;  // null unless failure is kNone
  OpenFailure failure = OpenFailure::kNone;
  std::string reason;  // for the log, when failure is not kNone
};

/// Opens `file` (creating it when missing), checks its integrity and loads its rows into `values`.
/// Rows read before a later step fails stay in `values`, so a file that can be read but not written
/// still gives the player's settings; the caller clears them for a corrupt file.
OpenedDatabase OpenDatabase(const std::filesystem::path& file, const PrefsStore::Options& options,
                            PrefMap& values);

enum class WriteOutcome { kDone, kCorrupt, kFailed };

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::kDone;
  std::string message;  // SQLite's message, when not kDone
};

/// One transaction: every row when `deleteAll`, then the row of each key in `dirty` written from
/// `values`, or deleted when `values` lacks it. Rolled back on any failure.
WriteResult WriteRows(PrefsDatabase& db, const PrefMap& values,
                      const std::set<std::string, std::less<>>& dirty, bool deleteAll);

/// Makes closing `db` leave its -wal file in place, for a damaged database to be moved aside whole.
void KeepWalOnClose(PrefsDatabase& db);

}  // namespace lancer::store::detail
