#pragma once
// The analytics calls waiting to reach the service: a bounded, durable queue
// in a database file of its own beside the preference store (so an upload
// never holds a lock a save waits for). Each append is its own committed
// transaction, so a crash leaves a prefix of what was reported; the uploader
// removes rows only once the service accepted them.
// One object is one database connection: use it from one thread at a time
// (the game and the uploader each open their own).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class AnalyticsOutbox {
 public:
  struct Limits {
    /// At most this many rows are kept; the oldest go first.
    std::int64_t maxRows = 10000;
    /// At most this many bytes of bodies are kept; the oldest go first.
    std::int64_t maxBytes = 5 * 1024 * 1024;
  };
  struct Row {
    std::int64_t seq;          ///< increasing, never reused
    std::int64_t recordedAt;   ///< milliseconds since 1970 (wall clock)
    std::string body;          ///< the call as JSON text
    std::string sessionId;     ///< the run that recorded it; empty when not known
  };

  /// Opens (creating the tables if needed) the outbox in the database at
  /// `path` (":memory:" for one that lives with this object). `busyMs` is how
  /// long a write waits for another connection before it is kept for later.
  static Result<std::unique_ptr<AnalyticsOutbox>> Open(const std::string& path, Limits limits, int busyMs);
  /// Moves the rows an older game kept in the preference store's own
  /// database at `storePath` into this outbox, oldest first, with their
  /// install id and drop count; the old tables are removed afterwards. Safe
  /// to run at every start: nothing to move is success (0), rows are never
  /// moved twice. How many rows moved, or why they could not be.
  Result<std::int64_t> MoveFromStore(const std::string& storePath);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  /// Appends `body`, then drops the oldest rows beyond the limits (counting
  /// them). A store busy or failing keeps the body in memory, written first
  /// at the next append or Flush(); false then (see LastError()).
  bool Append(const std::string& body, std::int64_t recordedAt);
  /// Writes the bodies kept in memory; true when none is left.
  bool Flush();
  /// Up to `count` oldest rows, in order.
  Result<std::vector<Row>> Oldest(int count);
  /// Removes every row with seq <= `upToSeq`; false on failure.
  bool RemoveUpTo(std::int64_t upToSeq);
  /// Rows stored now (not those waiting in memory); -1 on failure.
  std::int64_t Count();
  /// The player's "Delete my statistics": every row (stored or waiting in
  /// memory) goes, the drop count starts again and a new install id is drawn,
  /// in one transaction. False (see LastError()) when the store refuses it.
  bool Forget();
  /// Reads the install id again (another connection may have drawn a new one).
  bool ReloadInstallId() { return ReadInstallId(); }
  /// How many rows the bounds have dropped since the outbox was made.
  std::int64_t Dropped();
  /// The random identity of this installation, made at first open: the only
  /// identity the analytics carry.
  const std::string& InstallId() const { return installId_; }
  /// A random identity drawn at every open: the rows this object appends carry it.
  const std::string& SessionId() const { return sessionId_; }
  /// Bodies waiting in memory for the store.
  size_t Waiting() const { return waiting_.size(); }
  const std::string& LastError() const { return lastError_; }

 private:
  struct Db;
  AnalyticsOutbox(std::unique_ptr<Db> db, Limits limits);
  bool Write(const std::string& body, std::int64_t recordedAt);
  bool Exec(const char* sql);
  bool ReadInstallId();

  std::unique_ptr<Db> db_;
  Limits limits_;
  std::string installId_;
  std::string sessionId_;
  std::vector<std::pair<std::string, std::int64_t>> waiting_;
  std::string lastError_;
};

}  // namespace hg
