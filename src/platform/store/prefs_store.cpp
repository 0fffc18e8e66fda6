/*
 * Keeps preferences in a map in memory and brings an SQLite file up to date on demand. Setters and
 * deletes change values_ and note the key in dirty_, or raise deleteAllPending_; WritePending
 * hands all three to the database layer and clears the marks once the transaction succeeds. Flush
 * and the destructor both go through it. A damaged file, found at open or while writing, goes to
 * ReplaceCorruptFile. A null db_ means memory only, and reads and changes then work as before.
 */
#include "platform/store/prefs_store.h"

#include <charconv>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/log/log.h"
#include "platform/store/corrupt_file.h"
#include "platform/store/prefs_database.h"

namespace lancer::store {
namespace {

using detail::OpenedDatabase;
using detail::OpenFailure;
using detail::PrefMap;
using detail::PrefValue;

constexpr std::string_view kInMemory = "; keeping preferences in memory for this run";

std::string ValueText(const PrefValue& value) {
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<float>(&value)) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
    // to_chars writes no terminator, so the end comes from result.ptr. It gives the shortest form
    // that reads back the same, `0.1` for 0.1f, and 32 bytes is ample for any float.
    return std::string(buffer, result.ptr);
  }
  return std::get<std::string>(value);
}

}  // namespace

std::string_view EventKindName(StoreEvent::Kind kind) {
  switch (kind) {
    case StoreEvent::Kind::kSetInt:
      return "set-int";
    case StoreEvent::Kind::kSetFloat:
      return "set-float";
    case StoreEvent::Kind::kSetString:
      return "set-string";
    case StoreEvent::Kind::kDelete:
      return "delete";
    case StoreEvent::Kind::kDeleteAll:
      return "delete-all";
    case StoreEvent::Kind::kFlush:
      return "flush";
  }
  return "unknown";
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  return Open(file, Options{});
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file, const Options& options) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(file, options));
  // Failures leave db_ null and fill unusableReason_, so the caller gets a working store either
  // way.
  store->OpenFile();
  return store;
}

PrefsStore::PrefsStore(std::filesystem::path file, const Options& options)
    : file_(std::move(file)), options_(options) {}

PrefsStore::~PrefsStore() {
  // Without this test a memory-only store that was never changed could log an error on the way
  // out, because WritePending looks at db_ first.
  if (dirty_.empty() && !deleteAllPending_) return;
  std::size_t ignored = 0;
  WritePending(ignored);
}

void PrefsStore::OpenFile() {
  if (file_.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
      unusableReason_ = "cannot create folder " + file_.parent_path().string() + ": " + error.message();
      log::Error("store: " + unusableReason_ + " for " + file_.string() + std::string(kInMemory));
      return;
    }
  }
  OpenedDatabase opened = detail::OpenDatabase(file_, options_, values_);
  if (opened.failure == OpenFailure::kCorrupt) {
    // Rows read before the damage showed may be here already; left in, they would be marked dirty
    // and written to the fresh file.
    values_.clear();
    ReplaceCorruptFile(opened.reason);
    return;
  }
  if (opened.failure != OpenFailure::kNone) {
    unusableReason_ = opened.reason;
    log::Error("store: cannot use " + file_.string() + " (" + opened.reason + ")" + std::string(kInMemory));
    return;
  }
  db_ = std::move(opened.db);
}

bool PrefsStore::ReplaceCorruptFile(std::string_view reason) {
  // Called from OpenFile, db_ is still null. During a flush it is open and must be closed before
  // the rename, with the flag set first so the WAL survives to move along.
  if (db_) detail::KeepWalOnClose(*db_);
  db_.reset();
  const std::string what =
      "store: " + file_.string() + " is not a usable database (" + std::string(reason) + ")";
  const Result<std::filesystem::path> moved = MoveCorruptFileAside(file_, std::time(nullptr));
  if (!moved) {
    unusableReason_ = std::string(reason) + " and " + moved.GetError().message;
    log::Error(what + " and " + moved.GetError().message + std::string(kInMemory));
    return false;
  }
  // A map of its own, so that opening the fresh file cannot touch values_, which may hold unsaved
  // changes.
  PrefMap freshRows;
  OpenedDatabase opened = detail::OpenDatabase(file_, options_, freshRows);
  if (opened.failure != OpenFailure::kNone) {
    unusableReason_ = "moved a damaged file aside but cannot create a fresh one: " + opened.reason;
    log::Error(what + "; moved it to " + moved.Value().string() + " but cannot create a fresh one (" +
               opened.reason + ")" + std::string(kInMemory));
    return false;
  }
  log::Error(what + "; moved it to " + moved.Value().string() + " and started a fresh one");
  db_ = std::move(opened.db);
  // The fresh file has nothing in it, so everything the store holds must be written.
  dirty_.clear();
  // With five keys held and one changed, all five are now dirty. Marks for deleted keys and a
  // pending delete-all are dropped, as an empty file has no rows to remove.
  for (const auto& entry : values_) dirty_.insert(entry.first);
  deleteAllPending_ = false;
  return true;
}

bool PrefsStore::WritePending(std::size_t& keysWritten) {
  keysWritten = 0;
  if (!db_) {
    if (!inMemoryFlushLogged_) {
      log::Error("store: no usable file at " + file_.string() + "; preferences are not saved this run");
      inMemoryFlushLogged_ = true;
    }
    return false;
  }
  if (dirty_.empty() && !deleteAllPending_) return true;

  detail::WriteResult result = detail::WriteRows(*db_, values_, dirty_, deleteAllPending_);
  if (result.outcome == detail::WriteOutcome::kCorrupt) {
    // Replacing the file rebuilds dirty_, so the second WriteRows writes the whole store. There is
    // one retry: if that fails too, whatever the reason, the changes stay pending.
    if (!ReplaceCorruptFile(result.message)) return false;
    result = detail::WriteRows(*db_, values_, dirty_, deleteAllPending_);
  }
  if (result.outcome != detail::WriteOutcome::kDone) {
    log::Error("store: flush of " + file_.string() + " failed: " + result.message + "; changes stay pending");
    return false;
  }
  // Counted before the clear. After a replacement this covers every key held, not just the changed
  // ones.
  keysWritten = dirty_.size();
  dirty_.clear();
  deleteAllPending_ = false;
  return true;
}

bool PrefsStore::Flush() {
  std::size_t keysWritten = 0;
  const bool success = WritePending(keysWritten);
  // Told after the state has settled, and on failure as well, so the observer can call back into
  // the store.
  if (observer_) observer_(StoreEvent{StoreEvent::Kind::kFlush, {}, {}, keysWritten, success});
  return success;
}

void PrefsStore::Set(std::string_view key, PrefValue value, StoreEvent::Kind kind) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    found = values_.emplace(std::string(key), std::move(value)).first;
  }
  dirty_.insert(found->first);
  // The event holds copies, so it stays valid if the observer changes or deletes this key.
  if (observer_) observer_(StoreEvent{kind, found->first, ValueText(found->second)});
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value, StoreEvent::Kind::kSetInt);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  Set(key, value, StoreEvent::Kind::kSetFloat);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value), StoreEvent::Kind::kSetString);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const auto* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(fallback);
  const auto* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(fallback);
}

std::vector<StoreEntry> PrefsStore::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    const std::string_view type = std::holds_alternative<std::int32_t>(value) ? "int"
                                  : std::holds_alternative<float>(value)      ? "float"
                                                                              : "string";
    // After a DeleteAll the whole file is rewritten at the next Flush, so every key waits for it.
    const bool pending = !db_ || deleteAllPending_ || dirty_.contains(key);
    entries.push_back({key, type, ValueText(value), pending});
  }
  return entries;
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
  if (const auto found = values_.find(key); found != values_.end()) {
    // Only a key that was present can have a row to delete.
    dirty_.insert(found->first);
    // Erased last, since found->first belongs to the entry. A key in dirty_ but not in values_ is
    // what makes the next flush delete its row.
    values_.erase(found);
  }
  if (observer_) observer_(StoreEvent{StoreEvent::Kind::kDelete, std::string(key), {}});
}

void PrefsStore::DeleteAll() {
  values_.clear();
  // Single deletions are covered by the delete-all. Keys set from here on become dirty again and
  // are written after it in the same transaction.
  dirty_.clear();
  deleteAllPending_ = true;
  if (observer_) observer_(StoreEvent{StoreEvent::Kind::kDeleteAll, {}, {}});
}

void PrefsStore::SetObserver(std::function<void(const StoreEvent&)> observer) {
  observer_ = std::move(observer);
}

}  // namespace lancer::store
