#include "platform/store/PrefStore.h"

#include "platform/store/SqliteHandles.h"

#include "platform/scene/Log.h"
#include "platform/store/StoreCopyFile.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>
#include <utility>

namespace hg {
namespace {

using sqlite::DbHandle;
using sqlite::Statement;

// Leaves a shared statement ready for its next use, whatever path the caller
// takes out of the block.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* Get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

bool BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // The length is passed explicitly so keys and values may hold any bytes.
  return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

struct PrefStore::Impl {
  std::recursive_mutex mutex;  // the store thread's saves and the frame's reads
  DbHandle db;
  Statement select;
  Statement upsert;
  Statement keys;
  Statement remove;
  Statement begin;
  Statement commit;
  std::string lastError;
  int busyTimeoutMs = 2000;
  int busyWaitedMs = 0;

  // SQLite's own busy timeout cannot tell how long it slept; this handler
  // sleeps in steps of at most 5 ms and counts what it asked for.
  static int OnBusy(void* self, int attempt) {
    auto* impl = static_cast<Impl*>(self);
    if (attempt == 0) impl->waitedThisCall = 0;  // a new wait for a lock
    const int left = impl->busyTimeoutMs - impl->waitedThisCall;
    if (left <= 0) return 0;
    const int step = std::min(left, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    impl->waitedThisCall += step;
    impl->busyWaitedMs += step;
    return 1;
  }
  int waitedThisCall = 0;

  // The copy file of one key (see KeepCopyOf).
  struct KeptCopy {
    std::string key;
    std::filesystem::path path;
    StoreCopyFile::Contents contents;
    std::optional<std::string> pending;  // set since the last flush
    bool fileNamesPrevious = false;       // the file still names the save before the last
    bool warned = false;
  };
  std::optional<KeptCopy> copy;

  void NoteSet(std::string_view key, std::string_view value) {
    if (copy && key == copy->key) copy->pending = std::string(value);
  }
  void WriteCopyBeforeCommit() {
    if (!copy || !copy->pending) return;
    copy->contents.Committing = *copy->pending;
    copy->fileNamesPrevious = true;
    if (auto w = StoreCopyFile::Write(copy->path, copy->contents); !w && !copy->warned) {
      copy->warned = true;
      Log::Warning("The copy of the save beside the store cannot be written (" + w.Error() +
                   "); a foreign write-ahead log could go unnoticed");
    }
  }
  void NoteCommitted() {
    if (!copy || !copy->pending) return;
    copy->contents.Committed = *copy->pending;
    copy->pending.reset();
  }

  // Set when a write failed for want of room (a full disk, a file size
  // limit): the write-ahead log then holds frames no commit will ever use and
  // nothing checkpoints it, so every later commit would fail too. The next
  // write copies the log into the store file and empties it first.
  bool logNeedsEmptying = false;

  void NoteFailure(std::string_view what) {
    lastError = DbMessage(what);
    const int primary = sqlite3_extended_errcode(db.get()) & 0xff;
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) logNeedsEmptying = true;
  }

  // Without readers (none but the outbox's short ones) TRUNCATE leaves an
  // empty log, giving its room back to the disk.
  void EmptyLogIfNeeded() {
    if (!logNeedsEmptying || InTransaction()) return;
    if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
      logNeedsEmptying = false;
    }
  }

  std::string DbMessage(std::string_view what) const {
    return std::string(what) + ": " + sqlite3_errmsg(db.get());
  }

  bool Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db.get(), sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    lastError = std::string(sql) + ": " + (msg ? msg : "unknown error");
    sqlite3_free(msg);
    return false;
  }

  Result<Statement> Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK) return Fail(DbMessage("cannot prepare the preference store"));
    return s;
  }

  bool InTransaction() const { return sqlite3_get_autocommit(db.get()) == 0; }

  // Runs a statement that returns no rows.
  bool Step(sqlite3_stmt* s, std::string_view what) {
    StatementUse use(s);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    NoteFailure(what);
    return false;
  }

  bool BeginIfNeeded() {
    if (InTransaction()) return true;
    EmptyLogIfNeeded();
    return Step(begin.get(), "cannot start writing the preference store");
  }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

PrefStore::~PrefStore() {
  std::unique_lock<std::recursive_mutex> lock;
  if (impl_) lock = std::unique_lock(impl_->mutex);
  if (impl_ && impl_->db && impl_->InTransaction()) {
    // Unflushed sets are dropped on purpose: only Flush() makes them durable.
    impl_->Exec("ROLLBACK");
  }
  if (impl_ && impl_->copy && impl_->copy->fileNamesPrevious) {
    // The copy file names the save before the last as possibly current (a
    // crash during the last save would leave it); after a clean close it is not.
    impl_->copy->contents.Committing = impl_->copy->contents.Committed;
    (void)StoreCopyFile::Write(impl_->copy->path, impl_->copy->contents);
  }
}

Result<PrefStore> PrefStore::OpenInMemory() { return Open(":memory:"); }

Result<PrefStore> PrefStore::Open(const std::string& path) { return OpenFile(path, false); }

Result<PrefStore> PrefStore::OpenReadOnly(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    return Fail("cannot open the preference store '" + path + "': there is no such file");
  }
  return OpenFile(path, true);
}

Result<PrefStore> PrefStore::OpenFile(const std::string& path, bool readOnly) {
  auto impl = std::make_unique<Impl>();
  sqlite3* raw = nullptr;
  const bool inMemory = path == ":memory:" || path.empty();
  // Never through a link: the store is written, and a link could point anywhere.
  const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int flags = access | SQLITE_OPEN_NOMUTEX | (inMemory ? 0 : SQLITE_OPEN_NOFOLLOW);
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  impl->db.reset(raw);  // owned even when the open failed
  if (rc != SQLITE_OK) {
    return Fail("cannot open the preference store '" + path + "': " +
                (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  sqlite3_extended_result_codes(raw, 1);
  // Another process holding the file briefly (a backup, the sqlite3 shell)
  // should delay a save, not fail it; the game shortens the wait.
  sqlite3_busy_handler(raw, &Impl::OnBusy, impl.get());

  auto failOpen = [&](const std::string& why) {
    return Fail("cannot open the preference store '" + path + "': " + why);
  };
  // WAL keeps the previous commit intact until a new one is complete, and
  // synchronous=FULL makes a commit reach the disk before Flush() returns.
  // Reading the journal mode also fails early on a file that is not a store.
  if (readOnly) {
    // The last connection to close would otherwise copy the log into the file.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  } else if (!inMemory) {
    if (!impl->Exec("PRAGMA journal_mode=WAL")) return failOpen(impl->lastError);
    if (!impl->Exec("PRAGMA synchronous=FULL")) return failOpen(impl->lastError);
    // The log is copied into the store file once it passes 64 KB (16 pages,
    // a few saves) and cut back to 64 KB after each copy: on a nearly full
    // disk the saves are in the store file, not in a log that can no longer
    // be copied for want of room, and room freed is room to save.
    if (!impl->Exec("PRAGMA wal_autocheckpoint=16")) return failOpen(impl->lastError);
    if (!impl->Exec("PRAGMA journal_size_limit=65536")) return failOpen(impl->lastError);
  }
  // A store never written holds no table; read-only, an empty one in the
  // connection's own temporary schema stands in for it.
  bool hasTable = true;
  if (readOnly) {
    sqlite3_stmt* rawCheck = nullptr;
    const char* sql = "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = 'prefs'";
    if (sqlite3_prepare_v2(raw, sql, -1, &rawCheck, nullptr) != SQLITE_OK) return failOpen(sqlite3_errmsg(raw));
    Statement check(rawCheck);
    if (sqlite3_step(rawCheck) != SQLITE_ROW) return failOpen(sqlite3_errmsg(raw));
    hasTable = sqlite3_column_int(rawCheck, 0) > 0;
  }
  const char* createTable = hasTable ? "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                                     : "CREATE TEMP TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
  if (!readOnly || !hasTable) {
    if (!impl->Exec(createTable)) return failOpen(impl->lastError);
  }
  struct {
    Statement* into;
    const char* sql;
  } statements[] = {
      {&impl->select, "SELECT value FROM prefs WHERE key = ?1"},
      {&impl->keys, "SELECT key FROM prefs WHERE key >= ?1 ORDER BY key"},
      {&impl->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&impl->upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&impl->begin, "BEGIN IMMEDIATE"},
      {&impl->commit, "COMMIT"},
  };
  for (auto& s : statements) {
    auto prepared = impl->Prepare(s.sql);
    if (!prepared) return failOpen(prepared.Error());
    *s.into = std::move(prepared).Value();
  }
  return PrefStore(std::move(impl));
}

Result<std::optional<std::string>> PrefStore::Read(std::string_view key) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  StatementUse use(impl_->select.get());
  if (!BindText(use.Get(), 1, key)) {
    impl_->lastError = impl_->DbMessage("cannot read the preference store");
    return Fail(impl_->lastError);
  }
  int rc = sqlite3_step(use.Get());
  if (rc == SQLITE_DONE) return std::optional<std::string>{};
  if (rc != SQLITE_ROW) {
    impl_->NoteFailure("cannot read the preference store");
    return Fail(impl_->lastError);
  }
  const auto* text = static_cast<const char*>(sqlite3_column_blob(use.Get(), 0));
  const int size = sqlite3_column_bytes(use.Get(), 0);
  return std::optional<std::string>(text ? std::string(text, static_cast<size_t>(size)) : std::string());
}

Result<std::vector<std::string>> PrefStore::Keys(std::string_view prefix) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  StatementUse use(impl_->keys.get());
  std::vector<std::string> keys;
  if (!BindText(use.Get(), 1, prefix)) {
    impl_->NoteFailure("cannot read the preference store");
    return Fail(impl_->lastError);
  }
  // Keys sort by their bytes, so those with the prefix come in one run.
  for (;;) {
    int rc = sqlite3_step(use.Get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      impl_->NoteFailure("cannot read the preference store");
      return Fail(impl_->lastError);
    }
    const auto* text = static_cast<const char*>(sqlite3_column_blob(use.Get(), 0));
    std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(use.Get(), 0)));
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    keys.push_back(std::move(key));
  }
  return keys;
}

std::unique_lock<std::recursive_mutex> PrefStore::Hold() {
  assert(impl_ && "PrefStore used after being moved from");
  return std::unique_lock(impl_->mutex);
}

Result<std::string> PrefStore::UnusedKey(std::string_view base) {
  std::lock_guard lock(impl_->mutex);
  auto held = Read(base);
  if (!held) return Fail(held.Error());
  if (!held.Value()) return std::string(base);
  const std::string prefix = std::string(base) + ".";
  auto keys = Keys(prefix);
  if (!keys) return Fail(keys.Error());
  long long last = 1;
  for (const std::string& key : keys.Value()) {
    const std::string_view digits = std::string_view(key).substr(prefix.size());
    if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    last = std::max(last, std::stoll(std::string(digits)));
  }
  return prefix + std::to_string(last + 1);
}

bool PrefStore::HasKey(std::string_view key) {
  auto r = Read(key);
  return r.Ok() && r.Value().has_value();
}

std::optional<std::string> PrefStore::GetString(std::string_view key) {
  auto r = Read(key);
  if (!r) return std::nullopt;
  return std::move(r).Value();
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) {
  auto v = GetString(key);
  return v ? std::move(*v) : std::string(fallback);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  if (!impl_->BeginIfNeeded()) return false;
  sqlite3_stmt* s = impl_->upsert.get();
  StatementUse use(s);
  if (BindText(s, 1, key) && BindText(s, 2, value) && sqlite3_step(s) == SQLITE_DONE) {
    impl_->NoteSet(key, value);
    return true;
  }
  impl_->NoteFailure("cannot write the preference store");
  return false;
}

bool PrefStore::Remove(std::string_view key) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  if (!impl_->BeginIfNeeded()) return false;
  sqlite3_stmt* s = impl_->remove.get();
  StatementUse use(s);
  if (BindText(s, 1, key) && sqlite3_step(s) == SQLITE_DONE) {
    impl_->NoteSet(key, "");
    return true;
  }
  impl_->NoteFailure("cannot write the preference store");
  return false;
}

void PrefStore::Discard() {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  if (impl_->InTransaction()) impl_->Exec("ROLLBACK");
  if (impl_->copy) impl_->copy->pending.reset();
}

void PrefStore::KeepCopyOf(std::string key, std::filesystem::path copyPath, std::string storeId,
                           std::optional<std::string> committed) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  Impl::KeptCopy c;
  c.key = std::move(key);
  c.path = std::move(copyPath);
  c.contents.StoreId = std::move(storeId);
  c.contents.Committed = committed.value_or("");
  c.contents.Committing = c.contents.Committed;
  impl_->copy = std::move(c);
}

Result<PrefStore::Probe> PrefStore::Inspect(const std::string& path, const std::vector<std::string>& keys) {
  Probe probe;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return probe;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    return Fail("cannot open the preference store '" + path + "': " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  sqlite3_extended_result_codes(raw, 1);
  // Closing the last connection would otherwise copy the log into the file.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, 2000);
  auto classify = [&](int code) {
    probe.problem = sqlite3_errmsg(raw);
    const int primary = code & 0xff;
    probe.state = primary == SQLITE_NOTADB ? Probe::State::NotAStore : Probe::State::Damaged;
  };
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
  Statement checkStmt(check);
  if (rc != SQLITE_OK) {
    const int primary = rc & 0xff;
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) return Fail("cannot look into '" + path + "': " + sqlite3_errmsg(raw));
    classify(rc);
    return probe;
  }
  rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  if (rc != SQLITE_ROW) {
    const int primary = rc & 0xff;
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) return Fail("cannot look into '" + path + "': " + sqlite3_errmsg(raw));
    classify(rc);
    return probe;
  }
  if (!verdict || std::string_view(verdict) != "ok") {
    probe.state = Probe::State::Damaged;
    probe.problem = verdict ? verdict : "no verdict";
  } else {
    probe.state = Probe::State::Healthy;
  }
  checkStmt.reset();
  // Read what can be read, even from a damaged file: it may be all that is left.
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
    Statement selectStmt(select);
    for (const std::string& key : keys) {
      StatementUse use(select);
      if (!BindText(select, 1, key) || sqlite3_step(select) != SQLITE_ROW) continue;
      const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 0));
      probe.values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    }
  }
  // A sound database without the table (a store never written yet, or one
  // that holds only the analytics outbox) is healthy: Open adds the table.
  return probe;
}

void PrefStore::SetBusyTimeout(int milliseconds) {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  impl_->busyTimeoutMs = std::max(0, milliseconds);
}

int PrefStore::BusyTimeout() const {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  return impl_->busyTimeoutMs;
}

int PrefStore::BusyWaitedMs() const {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  return impl_->busyWaitedMs;
}



bool PrefStore::Flush() {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  if (!impl_->InTransaction()) return true;
  impl_->WriteCopyBeforeCommit();
  if (impl_->Step(impl_->commit.get(), "cannot save the preference store")) {
    impl_->NoteCommitted();
    return true;
  }
  // A busy or failed commit leaves the transaction open in most cases, so the
  // sets are retried by the next flush. If SQLite rolled it back (I/O error),
  // the sets are gone; the caller rewrites its whole state at the next save.
  return false;
}

const std::string& PrefStore::LastError() const {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  return impl_->lastError;
}

std::string PrefStore::JournalMode() {
  assert(impl_ && "PrefStore used after being moved from");
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(impl_->db.get(), "PRAGMA journal_mode", -1, &raw, nullptr) != SQLITE_OK) return {};
  Statement s(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  return text ? text : "";
}

}  // namespace hg
