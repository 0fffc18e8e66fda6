/*
 * Opens, checks and loads an SQLite file of typed preferences, and writes changes back to it.
 * OpenDatabase runs one step after another, and each failure leaves through Fail, which closes the
 * file and records whether it is damaged or merely unusable. On success it hands over the
 * connection with its statements already prepared. WriteRows reuses those statements for each
 * transaction and sorts its errors by the same IsCorruption test. The helpers pass SQLite result
 * codes up along with a message text, since the handle's own error text changes with later calls.
 */
#include "platform/store/prefs_database.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/log/log.h"

namespace lancer::store::detail {
namespace {

constexpr int kSchemaVersion = 1;

// Values of the `type` column. Part of the file format: never renumber.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// A float keeps its bit pattern in int_value: SQLite stores integral REALs as integers (so -0.0 reads
// back as 0.0) and turns NaN into NULL. real_value holds the same number for people reading the file.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID";
constexpr std::string_view kSelectAll = "SELECT key, type, int_value, real_value, text_value FROM prefs";
constexpr std::string_view kUpsert =
    "INSERT OR REPLACE INTO prefs(key, type, int_value, real_value, text_value) VALUES(?1, ?2, ?3, ?4, ?5)";

// Extended codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11,
// SQLITE_CORRUPT.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenFailure Classify(int code) {
  return IsCorruption(code) ? OpenFailure::kCorrupt : OpenFailure::kUnusable;
}

std::string Message(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (code " + std::to_string(code) + ")";
}

int Prepare(sqlite3* db, std::string_view sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  out.reset(raw);
  return code;
}

// Steps `statement` until it is done, then resets it for reuse. `message` gets the error, if any.
int Run(sqlite3* db, sqlite3_stmt* statement, std::string& message) {
  int code = SQLITE_ROW;
  while (code == SQLITE_ROW) code = sqlite3_step(statement);
  if (code != SQLITE_DONE) message = Message(db, code);
  // The reset ends the statement so it can run again. Clearing the bindings drops pointers into
  // the caller's strings and sets the parameters back to NULL, which BindUpsert counts on because
  // it binds just the columns its type uses.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Runs fixed SQL (no outside input in it) and gives the first column of its first row as text.
int QueryText(sqlite3* db, std::string_view sql, std::string& result, std::string& message) {
  Statement statement;
  int code = Prepare(db, sql, statement);
  if (code != SQLITE_OK) {
    message = Message(db, code);
    return code;
  }
  code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) {
    // Copied before Run steps on, because SQLite may free the column text at the next step. Run
    // then drains any further rows, so `result` keeps the first.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    result = text != nullptr ? text : "";
    return Run(db, statement.get(), message);
  }
  if (code == SQLITE_DONE) return SQLITE_OK;
  message = Message(db, code);
  return code;
}

int Exec(sqlite3* db, std::string_view sql, std::string& message) {
  std::string ignored;
  return QueryText(db, sql, ignored, message);
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
  // The text is fetched before its byte count, so that the count is for the UTF-8 form. Using the
  // count keeps strings with embedded zero bytes whole.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr
             ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string();
}

// Reads one row into a value; false for a row this build cannot make sense of.
bool DecodeRow(sqlite3_stmt* row, PrefValue& value) {
  // The type is asked for before the value is read, since SQLite leaves it undefined after a
  // conversion.
  const bool hasInt = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
  const sqlite3_int64 integer = sqlite3_column_int64(row, 2);
  switch (sqlite3_column_int(row, 1)) {
    case kTypeInt:
      if (!hasInt || integer < std::numeric_limits<std::int32_t>::min() ||
          integer > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      value = static_cast<std::int32_t>(integer);
      return true;
    case kTypeFloat:
      // 1.0f is stored as 1065353216, its bits 0x3F800000. When int_value cannot be such a
      // pattern, real_value is used instead, if it is there.
      if (hasInt && integer >= 0 && integer <= std::numeric_limits<std::uint32_t>::max()) {
        value = std::bit_cast<float>(static_cast<std::uint32_t>(integer));
        return true;
      }
      if (sqlite3_column_type(row, 3) == SQLITE_NULL) return false;
      value = static_cast<float>(sqlite3_column_double(row, 3));
      return true;
    case kTypeString:
      if (sqlite3_column_type(row, 4) == SQLITE_NULL) return false;
      value = ColumnString(row, 4);
      return true;
    default:
      return false;
  }
}

int LoadRows(const std::filesystem::path& file, sqlite3* db, PrefMap& values, std::string& message) {
  Statement select;
  int code = Prepare(db, kSelectAll, select);
  if (code != SQLITE_OK) {
    message = "unexpected table layout: " + Message(db, code);
    // A prefs table without our columns is not a file this store can take over.
    return (code & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : code;
  }
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnString(select.get(), 0);
    PrefValue value;
    if (DecodeRow(select.get(), value)) {
      values.insert_or_assign(std::move(key), std::move(value));
    } else {
      // The row stays in the file: its key is neither in `values` nor marked as changed, so
      // flushes pass it by until the key is set or everything is deleted.
      log::Warning("store: " + file.string() + ": skipped unreadable value of key '" + key + "'");
    }
  }
  if (code == SQLITE_DONE) return SQLITE_OK;
  message = Message(db, code);
  return code;
}

OpenedDatabase Fail(OpenedDatabase& opened, OpenFailure failure, std::string reason) {
  // Must come before the reset, which closes the file. `reason` is already a string of its own by
  // now, so the handle's error text may go.
  if (failure == OpenFailure::kCorrupt) KeepWalOnClose(*opened.db);
  opened.db.reset();
  opened.failure = failure;
  opened.reason = std::move(reason);
  return std::move(opened);
}

int BindUpsert(sqlite3_stmt* upsert, const std::string& key, const PrefValue& value) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so key and value must stay
  // unchanged until the bindings are cleared. After the first error the remaining binds are
  // skipped and that code is returned.
  int code = sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert, 2, kTypeInt);
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert, 3, *integer);
  } else if (const auto* real = std::get_if<float>(&value)) {
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert, 2, kTypeFloat);
    // Bound as 64 bits because patterns go past the signed 32-bit range: -0.0f is 0x80000000,
    // 2147483648.
    if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*real));
    if (code == SQLITE_OK) code = sqlite3_bind_double(upsert, 4, static_cast<double>(*real));
  } else {
    const auto& text = std::get<std::string>(value);
    if (code == SQLITE_OK) code = sqlite3_bind_int(upsert, 2, kTypeString);
    if (code == SQLITE_OK) {
      code = sqlite3_bind_text(upsert, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  return code;
}

int WriteTransaction(PrefsDatabase& db, const PrefMap& values,
                     const std::set<std::string, std::less<>>& dirty, bool deleteAll, std::string& message) {
  sqlite3* handle = db.handle.get();
  int code = Run(handle, db.begin.get(), message);
  // Runs before the loop, so keys set after a DeleteAll are written into the emptied table.
  if (code == SQLITE_OK && deleteAll) code = Run(handle, db.removeAll.get(), message);
  for (auto key = dirty.begin(); code == SQLITE_OK && key != dirty.end(); ++key) {
    const auto found = values.find(*key);
    // A dirty key without a value has been deleted. If it never reached the file, the DELETE
    // matches no row and still succeeds.
    sqlite3_stmt* statement = found != values.end() ? db.upsert.get() : db.remove.get();
    code = found != values.end()
               ? BindUpsert(statement, *key, found->second)
               : sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (code != SQLITE_OK) {
      message = Message(handle, code);
      sqlite3_clear_bindings(statement);
    } else {
      code = Run(handle, statement, message);
    }
  }
  if (code == SQLITE_OK) code = Run(handle, db.commit.get(), message);
  // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing; autocommit is
  // then on and a ROLLBACK would fail. Its own error goes to `ignored` so `message` keeps the
  // first one.
  if (code != SQLITE_OK && sqlite3_get_autocommit(handle) == 0) {
    std::string ignored;
    Run(handle, db.rollback.get(), ignored);
  }
  return code;
}

}  // namespace

void KeepWalOnClose(PrefsDatabase& db) {
  if (!db.handle) return;
  // By default SQLite deletes the WAL file when the last connection closes, so the flag has to be
  // set while the handle is open.
  int persist = 1;
  sqlite3_file_control(db.handle.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

OpenedDatabase OpenDatabase(const std::filesystem::path& file, const PrefsStore::Options& options,
                            PrefMap& values) {
  OpenedDatabase opened;
  opened.db = std::make_unique<PrefsDatabase>();
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  opened.db->handle.reset(raw);
  if (code != SQLITE_OK) return Fail(opened, Classify(code), "cannot open: " + Message(raw, code));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, options.busyTimeoutMs);

  std::string message;
  std::string text;
  if ((code = QueryText(raw, "PRAGMA quick_check", text, message)) != SQLITE_OK) {
    return Fail(opened, Classify(code), "integrity check failed: " + message);
  }
  // quick_check reports damage as result rows with a normal result code; a sound file gives the
  // single row `ok`.
  if (text != "ok") return Fail(opened, OpenFailure::kCorrupt, "integrity check: " + text);

  if ((code = QueryText(raw, "PRAGMA user_version", text, message)) != SQLITE_OK) {
    return Fail(opened, Classify(code), "cannot read schema version: " + message);
  }
  // A new file reads 0, passes this test and is stamped with version 1 below.
  const int version = std::atoi(text.c_str());
  if (version > kSchemaVersion) {
    // Written by a newer build: leave it untouched for that build rather than replace it.
    return Fail(opened, OpenFailure::kUnusable,
                "schema version " + text + " is newer than " + std::to_string(kSchemaVersion));
  }
  if ((code = QueryText(raw, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                        text, message)) != SQLITE_OK) {
    return Fail(opened, Classify(code), "cannot read schema: " + message);
  }
  // Without the table, as in a new file, the SELECT would not prepare and LoadRows would report
  // corruption.
  if (text != "0" && (code = LoadRows(file, raw, values, message)) != SQLITE_OK) {
    return Fail(opened, Classify(code), "cannot read values: " + message);
  }

  const std::string_view mode = options.journalMode == JournalMode::kWal ? "wal" : "delete";
  if ((code = QueryText(raw, "PRAGMA journal_mode = " + std::string(mode), text, message)) != SQLITE_OK) {
    return Fail(opened, Classify(code), "cannot set journal mode: " + message);
  }
  if (text != mode) {
    log::Warning("store: " + file.string() + ": journal mode is " + text + ", not " + std::string(mode));
  }
  // FULL: a commit is on disk when it returns, in either journal mode.
  if ((code = Exec(raw, "PRAGMA synchronous = FULL", message)) != SQLITE_OK ||
      (code = Exec(raw, kCreateTable, message)) != SQLITE_OK ||
      (version != kSchemaVersion &&
       (code = Exec(raw, "PRAGMA user_version = " + std::to_string(kSchemaVersion), message)) != SQLITE_OK)) {
    return Fail(opened, Classify(code), "cannot prepare the file: " + message);
  }

  PrefsDatabase& db = *opened.db;
  // Prepared last because the upsert and the deletes need the table to exist.
  const std::pair<Statement*, std::string_view> statements[] = {
      {&db.begin, "BEGIN IMMEDIATE"},
      {&db.commit, "COMMIT"},
      {&db.rollback, "ROLLBACK"},
      {&db.upsert, kUpsert},
      {&db.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&db.removeAll, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if ((code = Prepare(raw, sql, *statement)) != SQLITE_OK) {
      return Fail(opened, Classify(code), "cannot prepare statements: " + Message(raw, code));
    }
  }
  return opened;
}

WriteResult WriteRows(PrefsDatabase& db, const PrefMap& values,
                      const std::set<std::string, std::less<>>& dirty, bool deleteAll) {
  WriteResult result;
  const int code = WriteTransaction(db, values, dirty, deleteAll, result.message);
  if (code != SQLITE_OK) result.outcome = IsCorruption(code) ? WriteOutcome::kCorrupt : WriteOutcome::kFailed;
  return result;
}

}  // namespace lancer::store::detail
