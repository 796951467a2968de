#include "platform/store/PrefStore.h"

#include <sqlite3.h>

#include <cassert>
#include <utility>

namespace hg {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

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
  DbHandle db;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement begin;
  Statement commit;
  std::string lastError;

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
    lastError = DbMessage(what);
    return false;
  }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

PrefStore::~PrefStore() {
  if (impl_ && impl_->db && impl_->InTransaction()) {
    // Unflushed sets are dropped on purpose: only Flush() makes them durable.
    impl_->Exec("ROLLBACK");
  }
}

Result<PrefStore> PrefStore::OpenInMemory() { return Open(":memory:"); }

Result<PrefStore> PrefStore::Open(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  impl->db.reset(raw);  // owned even when the open failed
  if (rc != SQLITE_OK) {
    return Fail("cannot open the preference store '" + path + "': " +
                (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  sqlite3_extended_result_codes(raw, 1);
  // Another process holding the file briefly (a backup, the sqlite3 shell)
  // should delay a save, not fail it.
  sqlite3_busy_timeout(raw, 2000);

  const bool inMemory = path == ":memory:" || path.empty();
  auto failOpen = [&](const std::string& why) {
    return Fail("cannot open the preference store '" + path + "': " + why);
  };
  // WAL keeps the previous commit intact until a new one is complete, and
  // synchronous=FULL makes a commit reach the disk before Flush() returns.
  // Reading the journal mode also fails early on a file that is not a store.
  if (!inMemory) {
    if (!impl->Exec("PRAGMA journal_mode=WAL")) return failOpen(impl->lastError);
    if (!impl->Exec("PRAGMA synchronous=FULL")) return failOpen(impl->lastError);
  }
  if (!impl->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")) {
    return failOpen(impl->lastError);
  }
  struct {
    Statement* into;
    const char* sql;
  } statements[] = {
      {&impl->select, "SELECT value FROM prefs WHERE key = ?1"},
      {&impl->upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&impl->remove, "DELETE FROM prefs WHERE key = ?1"},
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
  StatementUse use(impl_->select.get());
  if (!BindText(use.Get(), 1, key)) {
    impl_->lastError = impl_->DbMessage("cannot read the preference store");
    return Fail(impl_->lastError);
  }
  int rc = sqlite3_step(use.Get());
  if (rc == SQLITE_DONE) return std::optional<std::string>{};
  if (rc != SQLITE_ROW) {
    impl_->lastError = impl_->DbMessage("cannot read the preference store");
    return Fail(impl_->lastError);
  }
  const auto* text = static_cast<const char*>(sqlite3_column_blob(use.Get(), 0));
  const int size = sqlite3_column_bytes(use.Get(), 0);
  return std::optional<std::string>(text ? std::string(text, static_cast<size_t>(size)) : std::string());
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
  if (!impl_->InTransaction() && !impl_->Step(impl_->begin.get(), "cannot start writing the preference store")) {
    return false;
  }
  sqlite3_stmt* s = impl_->upsert.get();
  {
    StatementUse use(s);
    if (BindText(s, 1, key) && BindText(s, 2, value) && sqlite3_step(s) == SQLITE_DONE) return true;
    impl_->lastError = impl_->DbMessage("cannot write the preference store");
  }
  return false;
}

bool PrefStore::Remove(std::string_view key) {
  assert(impl_ && "PrefStore used after being moved from");
  if (!impl_->InTransaction() && !impl_->Step(impl_->begin.get(), "cannot start writing the preference store")) {
    return false;
  }
  sqlite3_stmt* s = impl_->remove.get();
  {
    StatementUse use(s);
    if (BindText(s, 1, key) && sqlite3_step(s) == SQLITE_DONE) return true;
    impl_->lastError = impl_->DbMessage("cannot write the preference store");
  }
  return false;
}

bool PrefStore::Flush() {
  assert(impl_ && "PrefStore used after being moved from");
  if (!impl_->InTransaction()) return true;
  if (impl_->Step(impl_->commit.get(), "cannot save the preference store")) return true;
  // A busy or failed commit leaves the transaction open in most cases, so the
  // sets are retried by the next flush. If SQLite rolled it back (I/O error),
  // the sets are gone; the caller rewrites its whole state at the next save.
  return false;
}

const std::string& PrefStore::LastError() const {
  assert(impl_ && "PrefStore used after being moved from");
  return impl_->lastError;
}

std::string PrefStore::JournalMode() {
  assert(impl_ && "PrefStore used after being moved from");
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(impl_->db.get(), "PRAGMA journal_mode", -1, &raw, nullptr) != SQLITE_OK) return {};
  Statement s(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  return text ? text : "";
}

}  // namespace hg
