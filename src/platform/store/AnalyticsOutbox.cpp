/*
 * Keeps analytics events in an SQLite file until the caller has sent them. Append queues an event
 * in memory and Flush writes the queue in order, one transaction per event, so a failed write
 * leaves events waiting for the next try. The caller reads the front with Oldest and, once done
 * with those rows, deletes them with RemoveUpTo. Row and byte bounds are applied at each write,
 * and what they remove is added to a stored counter. MoveFromStore brings in rows that an older
 * store file still holds.
 */
#include "platform/store/AnalyticsOutbox.h"

#include "platform/store/SqliteHandles.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace hg {
namespace {

using sqlite::Statement;

// 128 random bits as hex: not derived from anything about the player or the device.
std::string NewInstallId() {
  // Four 32-bit values at eight digits each give 32 characters, and the buffer's ninth byte is for
  // the terminator. The result holds only hex digits, which is why it can be spliced into SQL text
  // below.
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

}  // namespace

// Members are destroyed in reverse order, so the statements go before the connection they were
// prepared on. Keep the handle first.
struct AnalyticsOutbox::Db {
  sqlite::DbHandle handle;
  Statement insert, trimRows, trimBytes, oldest, removeUpTo, count, addDropped, dropped;
  sqlite3* Get() const { return handle.get(); }
  std::string Message(const char* what) const { return std::string(what) + ": " + sqlite3_errmsg(handle.get()); }
};

Result<std::unique_ptr<AnalyticsOutbox>> AnalyticsOutbox::Open(const std::string& path, Limits limits, int busyMs) {
  auto db = std::make_unique<Db>();
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can hand back a connection even when opening fails, and it must still be closed, so it
  // is owned before the result is checked. It is null only when SQLite could not allocate it,
  // hence the two sources of the message.
  db->handle.reset(raw);
  auto fail = [&](const std::string& why) { return Fail("cannot open the analytics outbox in '" + path + "': " + why); };
  if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3_busy_timeout(raw, busyMs);
  std::unique_ptr<AnalyticsOutbox> outbox(new AnalyticsOutbox(std::move(db), limits));
  // An empty path gives a private temporary database in SQLite, so like ":memory:" it has no
  // lasting file to protect.
  const bool inMemory = path == ":memory:" || path.empty();
  // The same durability as the saves beside it: WAL, and a commit on disk before it returns.
  if (!inMemory && (!outbox->Exec("PRAGMA journal_mode=WAL") || !outbox->Exec("PRAGMA synchronous=FULL"))) {
    return fail(outbox->lastError_);
  }
  // AUTOINCREMENT never hands out a seq again, even after its row is deleted, so removing up to an
  // old seq cannot reach newer rows. The OR IGNORE keeps the dropped count of earlier runs.
  if (!outbox->Exec("CREATE TABLE IF NOT EXISTS analytics_outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "recorded_at INTEGER NOT NULL, body TEXT NOT NULL, session_id TEXT NOT NULL DEFAULT '')") ||
      !outbox->Exec("CREATE TABLE IF NOT EXISTS analytics_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)") ||
      !outbox->Exec("INSERT OR IGNORE INTO analytics_meta (key, value) VALUES ('dropped', '0')")) {
    return fail(outbox->lastError_);
  }
  Db& d = *outbox->db_;
  // Both trims work from the newest row back. With a row bound of 3 and seqs 1 to 5, trimRows
  // skips 5, 4 and 3 and deletes 2 and 1. With a byte bound of 80 and bodies of 40, 30 and 50
  // bytes from the newest, the running totals are 40, 70 and 120, so trimBytes deletes the third.
  // The cast to BLOB makes LENGTH count bytes instead of characters.
  struct {
    Statement* into;
    const char* sql;
  } statements[] = {
      {&d.insert, "INSERT INTO analytics_outbox (recorded_at, body, session_id) VALUES (?1, ?2, ?3)"},
      {&d.trimRows, "DELETE FROM analytics_outbox WHERE seq IN (SELECT seq FROM analytics_outbox ORDER BY seq DESC "
                    "LIMIT -1 OFFSET ?1)"},
      // Keeps the newest rows whose bodies add up to at most ?1 bytes.
      {&d.trimBytes, "DELETE FROM analytics_outbox WHERE seq IN (SELECT seq FROM (SELECT seq, SUM(LENGTH(CAST(body AS BLOB))) "
                     "OVER (ORDER BY seq DESC) AS total FROM analytics_outbox) WHERE total > ?1)"},
      {&d.oldest, "SELECT seq, recorded_at, body, session_id FROM analytics_outbox ORDER BY seq LIMIT ?1"},
      {&d.removeUpTo, "DELETE FROM analytics_outbox WHERE seq <= ?1"},
      {&d.count, "SELECT COUNT(*) FROM analytics_outbox"},
      {&d.addDropped, "UPDATE analytics_meta SET value = CAST(value AS INTEGER) + ?1 WHERE key = 'dropped'"},
      {&d.dropped, "SELECT CAST(value AS INTEGER) FROM analytics_meta WHERE key = 'dropped'"},
  };
  for (auto& s : statements) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(d.Get(), s.sql, -1, &prepared, nullptr) != SQLITE_OK) return fail(d.Message(s.sql));
    s.into->reset(prepared);
  }
  // The identity is made once and kept with the rows it labels.
  const std::string candidate = NewInstallId();
  // The candidate is stored only when no id exists yet; reading back afterwards yields whichever
  // id stands.
  const std::string insertId = "INSERT OR IGNORE INTO analytics_meta (key, value) VALUES ('install_id', '" + candidate + "')";
  if (!outbox->Exec(insertId.c_str()) || !outbox->ReadInstallId()) return fail(outbox->lastError_);
  // The session id is made anew at each Open and is stored only with the rows written.
  outbox->sessionId_ = NewInstallId();
  return outbox;
}

// Loads the stored id into installId_, which stays as it was when no row is found.
bool AnalyticsOutbox::ReadInstallId() {
  sqlite3_stmt* readId = nullptr;
  if (sqlite3_prepare_v2(db_->Get(), "SELECT value FROM analytics_meta WHERE key = 'install_id'", -1, &readId, nullptr) != SQLITE_OK) {
    lastError_ = db_->Message("cannot read the install id");
    return false;
  }
  Statement idStatement(readId);
  if (sqlite3_step(readId) == SQLITE_ROW) installId_ = reinterpret_cast<const char*>(sqlite3_column_text(readId, 0));
  return true;
}

// Two files are involved and no transaction spans both, so the order matters: the copy is
// committed here together with a marker, and only then are the old tables dropped. If the run ends
// in between, the next call sees the marker, skips the copy and just drops them. Returns the
// number of rows copied by this call, 0 when there was nothing to move.
Result<std::int64_t> AnalyticsOutbox::MoveFromStore(const std::string& storePath) {
  sqlite3* raw = nullptr;
  // Never made here: no store means nothing to move.
  const int rc = sqlite3_open_v2(storePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite::DbHandle store(raw);
  if (rc != SQLITE_OK) return std::int64_t{0};
  sqlite3_busy_timeout(raw, 200);
  auto fail = [&](const std::string& what) -> Result<std::int64_t> {
    return Fail("cannot move the analytics outbox out of '" + storePath + "': " + what + ": " + sqlite3_errmsg(raw));
  };
  // Gives false both for a missing row and for a query that cannot be prepared, so an old store
  // without an analytics_meta table simply has no id or count to take over.
  auto scalar = [](sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    Statement owned(s);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out = text ? text : "";
    return true;
  };
  std::string found;
  if (!scalar(raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'analytics_outbox'", found)) {
    return std::int64_t{0};
  }
  std::int64_t moved = 0;
  std::string marker;
  // A store brought back from its copy may hold the old rows again: they were sent or moved already.
  if (!scalar(db_->Get(), "SELECT value FROM analytics_meta WHERE key = 'moved_from_store'", marker)) {
    // Takes the write lock at the start, so a busy database shows up here and not halfway through
    // the copy. Rows, id, dropped count and marker then take effect together or not at all.
    if (!Exec("BEGIN IMMEDIATE")) return Fail("cannot move the analytics outbox: " + lastError_);
    bool ok = true;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT recorded_at, body FROM analytics_outbox ORDER BY seq", -1, &rows, nullptr) != SQLITE_OK) {
      Exec("ROLLBACK");
      return fail("cannot read the old outbox");
    }
    Statement rowsOwned(rows);
    // Copied rows get new seqs in their old order, after any rows already here, and an empty
    // session id. The bounds are not applied during the copy; the next Write trims.
    sqlite3_stmt* insert = db_->insert.get();
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(rows)) == SQLITE_ROW) {
      ok = sqlite3_bind_int64(insert, 1, sqlite3_column_int64(rows, 0)) == SQLITE_OK &&
           sqlite3_bind_blob64(insert, 2, sqlite3_column_blob(rows, 1), static_cast<sqlite3_uint64>(sqlite3_column_bytes(rows, 1)),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_bind_text(insert, 3, "", 0, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
      ++moved;
    }
    // A loop that ended on a read error must not pass for the end of the rows, or the marker would
    // seal an incomplete copy.
    ok = ok && step == SQLITE_DONE;
    std::string oldId, oldDropped;
    if (ok && scalar(raw, "SELECT value FROM analytics_meta WHERE key = 'install_id'", oldId) && !oldId.empty()) {
      // The rows keep the identity they were recorded under.
      sqlite3_stmt* setId = nullptr;
      ok = sqlite3_prepare_v2(db_->Get(), "UPDATE analytics_meta SET value = ?1 WHERE key = 'install_id'", -1, &setId,
                              nullptr) == SQLITE_OK;
      Statement setIdOwned(setId);
      ok = ok && sqlite3_bind_text(setId, 1, oldId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(setId) == SQLITE_DONE;
    }
    // The old count is added to the one here: 3 here and 5 there make 8.
    if (ok && scalar(raw, "SELECT CAST(value AS INTEGER) FROM analytics_meta WHERE key = 'dropped'", oldDropped)) {
      sqlite3_stmt* add = db_->addDropped.get();
      ok = sqlite3_bind_int64(add, 1, std::atoll(oldDropped.c_str())) == SQLITE_OK && sqlite3_step(add) == SQLITE_DONE;
      sqlite3_reset(add);
    }
    // Only the presence of this row is tested later; its value just records how many rows came
    // over.
    const std::string mark = "INSERT INTO analytics_meta (key, value) VALUES ('moved_from_store', '" + std::to_string(moved) + "')";
    if (!ok || !Exec(mark.c_str()) || !Exec("COMMIT")) {
      // Taken before the ROLLBACK, which would replace the connection's error message.
      const std::string why = ok ? lastError_ : std::string(sqlite3_errmsg(db_->Get()));
      Exec("ROLLBACK");
      return Fail("cannot move the analytics outbox out of '" + storePath + "': " + why);
    }
    // The id in memory may have just been replaced in the table by the old store's.
    if (!ReadInstallId()) return Fail(lastError_);
  }
  // Only once the rows are safe here do they leave the store.
  char* msg = nullptr;
  if (sqlite3_exec(raw, "BEGIN IMMEDIATE; DROP TABLE IF EXISTS analytics_outbox; DROP TABLE IF EXISTS analytics_meta; COMMIT",
                   nullptr, nullptr, &msg) != SQLITE_OK) {
    const std::string why = msg ? msg : "unknown error";
    sqlite3_free(msg);
    // sqlite3_exec stops at the first failing statement and can leave the transaction open, which
    // would keep the store locked.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail("moved " + std::to_string(moved) + " analytics rows out of '" + storePath +
                "' but could not remove them there (tried again at the next start): " + why);
  }
  return moved;
}

AnalyticsOutbox::AnalyticsOutbox(std::unique_ptr<Db> db, Limits limits) : db_(std::move(db)), limits_(limits) {}
// Defined here because destroying the unique_ptr needs the complete Db type.
AnalyticsOutbox::~AnalyticsOutbox() = default;

// Runs one or more statements and stops at the first that fails. lastError_ is set only on
// failure, so it may still hold an older message after a success.
bool AnalyticsOutbox::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_->Get(), sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  lastError_ = std::string(sql) + ": " + (msg ? msg : "unknown error");
  sqlite3_free(msg);
  return false;
}

// Inserts one event, trims to the bounds and updates the dropped count in a single transaction, so
// a failure at any step leaves the table as it was.
bool AnalyticsOutbox::Write(const std::string& body, std::int64_t recordedAt) {
  Db& d = *db_;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  // Resetting makes the statement usable again, and clearing the bindings releases the copied
  // text. The result code is kept first because it decides success.
  auto step = [&](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
  };
  bool ok = sqlite3_bind_int64(d.insert.get(), 1, recordedAt) == SQLITE_OK &&
            sqlite3_bind_text64(d.insert.get(), 2, body.data(), body.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK &&
            sqlite3_bind_text64(d.insert.get(), 3, sessionId_.data(), sessionId_.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK &&
            step(d.insert.get());
  // Whatever the bounds drop is counted in the same transaction.
  int dropped = 0;
  for (auto [trim, bound] : {std::pair{d.trimRows.get(), limits_.maxRows}, std::pair{d.trimBytes.get(), limits_.maxBytes}}) {
    if (!ok) break;
    ok = sqlite3_bind_int64(trim, 1, bound) == SQLITE_OK && step(trim);
    // A DELETE that matches nothing sets this to 0, so the insert before it is not counted. The
    // new row itself can be among those dropped if its body alone exceeds the byte bound.
    dropped += sqlite3_changes(d.Get());
  }
  if (ok && dropped > 0) {
    ok = sqlite3_bind_int64(d.addDropped.get(), 1, dropped) == SQLITE_OK && step(d.addDropped.get());
  }
  if (ok && Exec("COMMIT")) return true;
  // A failed COMMIT has already left its message through Exec; only a failed step still needs one.
  if (!ok) lastError_ = d.Message("cannot append to the analytics outbox");
  // What failed is the message; a ROLLBACK after a failed COMMIT may fail too
  // (SQLite has already rolled back) and must not take its place.
  const std::string why = lastError_;
  Exec("ROLLBACK");
  lastError_ = why;
  return false;
}

// Deletes all stored rows, zeroes the dropped count and gives the install a new id. The marker of
// an earlier move stays, so old store rows are not copied in again.
bool AnalyticsOutbox::Forget() {
  const std::string id = NewInstallId();
  const std::string sql = "BEGIN IMMEDIATE; DELETE FROM analytics_outbox; "
                          "UPDATE analytics_meta SET value = '0' WHERE key = 'dropped'; "
                          "UPDATE analytics_meta SET value = '" + id + "' WHERE key = 'install_id'; COMMIT";
  if (!Exec(sql.c_str())) {
    Exec("ROLLBACK");
    return false;
  }
  // Memory follows only after the commit; on failure the queue and the id still agree with the
  // table.
  waiting_.clear();
  installId_ = id;
  return true;
}

// Stops at the first event that fails, so order holds. With three waiting and the second failing,
// the first leaves the queue, two stay and the result is false.
bool AnalyticsOutbox::Flush() {
  size_t written = 0;
  while (written < waiting_.size() && Write(waiting_[written].first, waiting_[written].second)) ++written;
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
  return waiting_.empty();
}

// A false result means that something is still waiting in memory, not that the event is lost; the
// next Append or Flush tries again.
bool AnalyticsOutbox::Append(const std::string& body, std::int64_t recordedAt) {
  // Order is kept: what waits in memory goes first.
  waiting_.emplace_back(body, recordedAt);
  return Flush();
}

// Returns up to `count` rows, lowest seq first, without removing them. Events still waiting in
// memory are not included.
Result<std::vector<AnalyticsOutbox::Row>> AnalyticsOutbox::Oldest(int count) {
  sqlite3_stmt* s = db_->oldest.get();
  std::vector<Row> rows;
  sqlite3_bind_int(s, 1, count);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    // The body is read by pointer and byte length, so a zero byte inside it does not cut it short.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
    const auto* session = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
    rows.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                    text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2))) : std::string(),
                    session ? session : ""});
  }
  // Without the reset the statement could stay in the middle of its read and hold its view of the
  // database open.
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return Fail(db_->Message("cannot read the analytics outbox"));
  return rows;
}

// Meant for the seq of the last row handled: every row at or below it goes, and none of them is
// added to the dropped count.
bool AnalyticsOutbox::RemoveUpTo(std::int64_t upToSeq) {
  sqlite3_stmt* s = db_->removeUpTo.get();
  sqlite3_bind_int64(s, 1, upToSeq);
  const bool ok = sqlite3_step(s) == SQLITE_DONE;
  // The message is fetched before the reset and before any other call on the connection can change
  // it.
  if (!ok) lastError_ = db_->Message("cannot remove sent rows from the analytics outbox");
  sqlite3_reset(s);
  return ok;
}

// Counts stored rows only, not those waiting in memory; -1 means the read failed.
std::int64_t AnalyticsOutbox::Count() {
  sqlite3_stmt* s = db_->count.get();
  const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_reset(s);
  return n;
}

// The total removed by the bounds since the outbox was made or last forgotten, including a moved
// store's count; -1 when it cannot be read.
std::int64_t AnalyticsOutbox::Dropped() {
  sqlite3_stmt* s = db_->dropped.get();
  const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_reset(s);
  return n;
}

}  // namespace hg
