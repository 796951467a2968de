#pragma once
// The device's persistent key/value store of strings, where the game keeps
// its progress. One SQLite file; writes are gathered in one open transaction
// and become durable together at Flush().
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace hg {

class PrefStore {
 public:
  /// Opens (creating if needed) the store file at `path`; ":memory:" gives a
  /// store that lives only as long as this object. Fails with a message when
  /// the file cannot be opened or is not a store.
  static Result<PrefStore> Open(const std::string& path);
  /// A store kept in memory only, for tests and tools.
  static Result<PrefStore> OpenInMemory();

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

  /// Stores `value` under `key`, replacing any previous text. Visible to reads
  /// at once, durable only after Flush(). False on failure (see LastError()).
  [[nodiscard]] bool SetString(std::string_view key, std::string_view value);
  /// Removes `key` (nothing when absent), in the same transaction as the
  /// sets; durable after Flush(). False on failure (see LastError()).
  [[nodiscard]] bool Remove(std::string_view key);
  /// Commits every set since the last flush in one transaction, so a crash
  /// leaves either all of them or none. True when nothing was pending.
  /// False on failure (see LastError()); the sets then stay pending.
  [[nodiscard]] bool Flush();

  /// The message of the most recent failure, empty if none happened yet.
  const std::string& LastError() const;
  /// The journal mode in effect ("wal" for a file store, "memory" in memory).
  std::string JournalMode();

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hg
