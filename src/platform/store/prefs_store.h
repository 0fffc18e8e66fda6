#pragma once
// The player-preferences store: small typed values by key, kept in memory and written to an SQLite
// file on Flush. Built for one thread: the engine's main thread creates it, calls it and destroys it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lancer::store {

namespace detail {
struct PrefsDatabase;  // the open file and its prepared statements; defined in prefs_store.cpp
using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
}  // namespace detail

/// SQLite journal mode of the store's file. Both keep every flushed value through a crash or power
/// loss (synchronous=FULL); they differ in cost per Flush.
enum class JournalMode { kWal, kDelete };

/// One change or flush, as reported to the observer.
struct StoreEvent {
  enum class Kind { kSetInt, kSetFloat, kSetString, kDelete, kDeleteAll, kFlush };

  Kind kind = Kind::kFlush;
  /// The key set or deleted; empty for kDeleteAll and kFlush.
  std::string key;
  /// The value set, as text (floats in shortest round-trip form); empty for the other kinds.
  std::string value;
  /// kFlush only: keys written or deleted in the file by that flush.
  std::size_t keysWritten = 0;
  /// kFlush only: what Flush returned.
  bool success = true;
};

/// One key of the store as a tool shows it: a copy, read-only.
struct StoreEntry {
  std::string key;
  /// "int", "float" or "string".
  std::string_view type;
  /// The value as text (floats in shortest round-trip form, as StoreEvent::value).
  std::string value;
  /// Not on disk yet: set since the last successful Flush, or the store has no file.
  bool pending = false;

  bool operator==(const StoreEntry&) const = default;
};

/// Stable lower-case name of an event kind for traces ("set-int", "delete-all", "flush"...).
std::string_view EventKindName(StoreEvent::Kind kind);

/// Typed preferences by key. Every key holds one value of one type (32-bit int, 32-bit float or
/// string). Sets and deletes show in the getters at once and reach the file on Flush, all pending
/// changes in one transaction; after Flush returns true they survive a crash or power loss. Getters
/// never touch the file: all rows are read at open.
///
/// A file that is not a readable database is moved aside (`<name>.corrupt-<UTC time>`) and replaced by
/// a fresh one; when no file can be used at all the store runs in memory for the rest of the run. Both
/// are logged as errors; neither throws.
///
/// Main thread only: no method may be called from another thread, and none locks.
class PrefsStore {
 public:
  /// How the file is kept. The defaults are what the game uses.
  struct Options {
    /// WAL costs one fsync per Flush where DELETE costs several (see bench/store).
    JournalMode journalMode = JournalMode::kWal;
    /// How long Flush waits for another process holding the file's lock before failing, in ms.
    int busyTimeoutMs = 1000;
  };

  /// Opens (creating folders and file as needed) the store kept in `file`, with default options.
  /// Never fails: see the class comment for bad or unusable files.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  /// As above, with explicit options.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, const Options& options);

  /// Flushes what is pending (a failure is logged), without telling the observer, then closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Set `key` to a value, replacing whatever it held, of any type. Pending until Flush.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// The value of `key`, or `fallback` when the key is missing or holds another type (a string key
  /// read with GetInt gives `fallback`, never a conversion). Floats come back bit for bit as set.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  /// Every key with its value, in key order (for tools and dumps).
  const std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>>& Values() const {
    return values_;
  }
  /// Every key in key order with its type, its value as text and whether it waits for a Flush; a
  /// snapshot that later changes do not touch.
  std::vector<StoreEntry> Entries() const;
  /// Removes `key` (nothing when missing). Pending until Flush.
  void DeleteKey(std::string_view key);
  /// Removes every key. Pending until Flush.
  void DeleteAll();

  /// Writes every pending change in one transaction. Returns true when they are all on disk. On
  /// failure (logged with SQLite's message) the changes stay pending for the next Flush. A file found
  /// damaged here is moved aside and the whole store is written to a fresh one. Always false in memory.
  bool Flush();

  /// True when no file could be used and values live only for this run.
  bool IsInMemory() const { return db_ == nullptr; }
  /// Why the store runs in memory, as logged ("cannot open: ..."); empty while a file is in use.
  const std::string& UnusableReason() const { return unusableReason_; }
  /// The path the store was opened with.
  const std::filesystem::path& File() const { return file_; }

  /// Receives every set, delete and Flush call, synchronously, after the store has changed. Replaces
  /// the previous observer; an empty function removes it. The observer may call the store but must
  /// not call SetObserver.
  void SetObserver(std::function<void(const StoreEvent&)> observer);

 private:
  PrefsStore(std::filesystem::path file, const Options& options);

  void OpenFile();
  bool ReplaceCorruptFile(std::string_view reason);
  bool WritePending(std::size_t& keysWritten);
  void Set(std::string_view key, detail::PrefValue value, StoreEvent::Kind kind);

  std::filesystem::path file_;
  Options options_;
  std::unique_ptr<detail::PrefsDatabase> db_;  // null while running in memory
  detail::PrefMap values_;
  std::set<std::string, std::less<>> dirty_;  // keys whose row differs from values_
  bool deleteAllPending_ = false;
  bool inMemoryFlushLogged_ = false;
  std::string unusableReason_;
  std::function<void(const StoreEvent&)> observer_;
};

}  // namespace lancer::store
