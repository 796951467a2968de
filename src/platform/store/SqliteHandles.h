#pragma once
// Owning handles of SQLite's connections and statements, for the store's
// sources only (the header includes sqlite3.h; nothing outside
// src/platform/store includes it).
#include <sqlite3.h>

#include <memory>

namespace hg::sqlite {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

}  // namespace hg::sqlite
