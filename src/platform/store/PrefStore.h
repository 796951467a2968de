#pragma once
// The device's persistent key/value store of strings, where the game keeps
// its progress. One SQLite file; writes are gathered in one open transaction
// and become durable together at Flush().
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class PrefStore {
 public:
  /// Opens (creating if needed) the store file at `path`; ":memory:" gives a
  /// store that lives only as long as this object. Fails with a message when
  /// the file cannot be opened or is not a store.
  static Result<PrefStore> Open(const std::string& path);
  /// Opens the existing store file at `path` for reading only: nothing is
  /// created, merged or written, and a link is refused. A file without the
  /// store's table reads as empty. Sets, removes and flushes fail.
  static Result<PrefStore> OpenReadOnly(const std::string& path);
  /// A store kept in memory only, for tests and tools.
  static Result<PrefStore> OpenInMemory();

  /// What Probe() found in a store file.
  struct Probe {
    enum class State { Missing, Healthy, NotAStore, Damaged };
    State state = State::Missing;
    /// SQLite's words for NotAStore and Damaged.
    std::string problem;
    /// The asked keys that could be read, with their texts.
    std::map<std::string, std::string> values;
  };
  /// Looks into the store file at `path` (with its write-ahead log, which it
  /// leaves as it is) without changing it, and reads `keys`. Fails only when
  /// the file exists but cannot be opened at all (permissions, a folder).
  static Result<Probe> Inspect(const std::string& path, const std::vector<std::string>& keys);

  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  /// Closes the file; sets made since the last Flush() are dropped.
  ~PrefStore();

  /// True when `key` holds a text (flushed or not). A failed read counts as
  /// absent; use Read() where that must be told apart.
  bool HasKey(std::string_view key);
  /// The text under `key`, or nothing when absent (or unreadable, see HasKey).
  std::optional<std::string> GetString(std::string_view key);
  /// The text under `key`, or `fallback` when absent or unreadable.
  std::string GetString(std::string_view key, std::string_view fallback);
  /// The text under `key` (nothing when absent), or a failure when the store
  /// could not be read.
  Result<std::optional<std::string>> Read(std::string_view key);

  /// `base` when no key holds it, else "base.N" with N one past every such
  /// number taken (from 2), so a text kept there overwrites none kept before;
  /// a failure when the store could not be read.
  Result<std::string> UnusedKey(std::string_view base);

  /// Every key that starts with `prefix`, in byte order, or a failure when
  /// the store could not be read.
  Result<std::vector<std::string>> Keys(std::string_view prefix);

  /// Stores `value` under `key`, replacing any previous text. Visible to reads
  /// at once, durable only after Flush(). False on failure (see LastError()).
  [[nodiscard]] bool SetString(std::string_view key, std::string_view value);
  /// Removes `key` (nothing when absent), with the same durability as a set.
  /// False on failure (see LastError()).
  [[nodiscard]] bool Remove(std::string_view key);
  /// Commits every set since the last flush in one transaction, so a crash
  /// leaves either all of them or none. True when nothing was pending.
  /// False on failure (see LastError()); the sets then stay pending.
  [[nodiscard]] bool Flush();

  /// Drops every set and remove since the last Flush().
  void Discard();

  /// How long a set, remove or flush may wait for another connection that
  /// holds the write lock before failing as busy (2000 ms when opened). The
  /// game keeps this to a few ms so a busy store never stalls a frame.
  void SetBusyTimeout(int milliseconds);
  int BusyTimeout() const;
  /// Milliseconds this store has slept waiting for a busy lock since it was
  /// opened (the sum of the waits it asked for, not a clock reading).
  int BusyWaitedMs() const;

  /// From now on every Flush() that changes `key` first writes the file
  /// `copyPath` (atomically: a temporary file, then a rename) holding
  /// `storeId`, the text of `key` last committed and the one being committed,
  /// so a start can tell a save this store wrote from one a foreign or stale
  /// write-ahead log brought. `committed` is the text the key holds now.
  /// A copy that cannot be written is warned about once; the flush goes on.
  /// Until the store is closed cleanly the copy also names the save before
  /// the last, which a crash during the last save leaves in the store.
  void KeepCopyOf(std::string key, std::filesystem::path copyPath, std::string storeId,
                  std::optional<std::string> committed);

  /// Every operation may be called from any thread, one at a time. A caller
  /// whose sets and flush must not mix with another thread's (a save on the
  /// store thread) holds this for the whole transaction.
  std::unique_lock<std::recursive_mutex> Hold();

  /// The message of the most recent failure, empty if none happened yet.
  const std::string& LastError() const;
  /// The journal mode in effect ("wal" for a file store, "memory" in memory).
  std::string JournalMode();

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  static Result<PrefStore> OpenFile(const std::string& path, bool readOnly);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hg
