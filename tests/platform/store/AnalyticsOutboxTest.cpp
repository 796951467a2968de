/*
 * Exercises the outbox that queues analytics bodies in an SQLite file of its own. Tests start from
 * an empty temporary folder, append bodies and read them back through Oldest, in rising seq order.
 * Some close and reopen the file, to tell what is on disk from what a live object remembers. Raw
 * SQLite connections play the other parties: one holds the write lock so that appends have to
 * wait, others build and list the preference store from which MoveFromStore takes older rows.
 */
#include "platform/store/AnalyticsOutbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

class AnalyticsOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Ids are reused, so leftovers
    // of a run that died are removed before the folder is made.
    dir_ = fs::temp_directory_path() / ("hg_outbox_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path() const { return (dir_ / "analytics.sqlite").string(); }
  std::string StorePath() const { return (dir_ / "prefs.sqlite").string(); }
  // Reads without removing, so it can be called at any point. It takes the result's value
  // unchecked and sees at most 1000 rows, far more than a test here appends.
  static std::vector<std::string> Bodies(AnalyticsOutbox& outbox) {
    std::vector<std::string> bodies;
    auto rows = outbox.Oldest(1000);
    for (const auto& row : rows.Value()) bodies.push_back(row.body);
    return bodies;
  }
  fs::path dir_;
};

struct BoundCase {
  const char* name;
  AnalyticsOutbox::Limits limits;
  std::vector<std::string> kept;  // of "a".."e" (10 bytes each)
  int dropped;
};

class AnalyticsOutboxBounds : public AnalyticsOutboxTest, public ::testing::WithParamInterface<BoundCase> {};

// The limits are rows, then bytes. In "Bytes" the third 10-byte body makes 30, over 25, so "a"
// goes; "d" and "e" push out "b" and "c" the same way, leaving two rows of 20 bytes and a count of
// 3. In "Both" the row limit is the tighter one, so only "e" stays and four are counted.
INSTANTIATE_TEST_SUITE_P(Limits, AnalyticsOutboxBounds,
                         ::testing::Values(BoundCase{"Roomy", {100, 1000}, {"a", "b", "c", "d", "e"}, 0},
                                           BoundCase{"Rows", {3, 1000}, {"c", "d", "e"}, 2},
                                           BoundCase{"Bytes", {100, 25}, {"d", "e"}, 3},
                                           BoundCase{"Both", {1, 25}, {"e"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AnalyticsOutboxBounds, TheOldestRowsGoFirstAndAreCounted) {
  auto outbox = AnalyticsOutbox::Open(Path(), GetParam().limits, 100);
  ASSERT_TRUE(outbox) << outbox.Error();
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    ASSERT_TRUE(outbox.Value()->Append(std::string(name) + "123456789", 1));
  }
  std::vector<std::string> expected;
  for (const auto& k : GetParam().kept) expected.push_back(k + "123456789");
  EXPECT_EQ(Bodies(*outbox.Value()), expected);
  EXPECT_EQ(outbox.Value()->Dropped(), GetParam().dropped);
}

TEST_F(AnalyticsOutboxTest, RowsAndTheInstallIdOutliveTheConnectionAndSentRowsGo) {
  std::string id;
  {
    // The inner scope ends this connection before the file is opened again, so the id and rows
    // checked afterwards have to come from the file.
    auto outbox = AnalyticsOutbox::Open(Path(), {}, 100);
    ASSERT_TRUE(outbox) << outbox.Error();
    id = outbox.Value()->InstallId();
    EXPECT_EQ(id.size(), 32u);
    for (const char* body : {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}) ASSERT_TRUE(outbox.Value()->Append(body, 7));
  }
  auto outbox = AnalyticsOutbox::Open(Path(), {}, 100);
  ASSERT_TRUE(outbox);
  EXPECT_EQ(outbox.Value()->InstallId(), id) << "one identity per installation";
  auto rows = outbox.Value()->Oldest(2).Value();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].body, "{\"n\":1}");
  EXPECT_EQ(rows[0].recordedAt, 7);
  EXPECT_LT(rows[0].seq, rows[1].seq);
  // The given seq is itself included: passing the second row's removes the first two and leaves
  // the third.
  ASSERT_TRUE(outbox.Value()->RemoveUpTo(rows[1].seq));
  EXPECT_EQ(Bodies(*outbox.Value()), std::vector<std::string>{"{\"n\":3}"});
}

TEST_F(AnalyticsOutboxTest, ForgettingEmptiesTheOutboxAndDrawsANewIdentityThatLasts) {
  std::string before;
  {
    // Room for two rows makes the third append drop "a". Forget then has a nonzero count to reset
    // as well as rows to delete.
    auto outbox = AnalyticsOutbox::Open(Path(), {2, 1000}, 100);
    ASSERT_TRUE(outbox);
    before = outbox.Value()->InstallId();
    for (const char* body : {"a", "b", "c"}) ASSERT_TRUE(outbox.Value()->Append(body, 1));
    ASSERT_EQ(outbox.Value()->Dropped(), 1);
    ASSERT_TRUE(outbox.Value()->Forget()) << outbox.Value()->LastError();
    EXPECT_EQ(outbox.Value()->Count(), 0);
    EXPECT_EQ(outbox.Value()->Dropped(), 0);
    EXPECT_NE(outbox.Value()->InstallId(), before);
    EXPECT_EQ(outbox.Value()->InstallId().size(), 32u);
  }
  // Opening again shows that the new identity and the empty queue were written to the file, not
  // just changed in the object.
  auto outbox = AnalyticsOutbox::Open(Path(), {}, 100);
  ASSERT_TRUE(outbox);
  EXPECT_NE(outbox.Value()->InstallId(), before) << "the old identity never comes back";
  EXPECT_EQ(outbox.Value()->Count(), 0);
}

TEST_F(AnalyticsOutboxTest, ABusyStoreKeepsCallsInMemoryAndWritesThemInOrderLater) {
  auto outbox = AnalyticsOutbox::Open(Path(), {}, 1);
  ASSERT_TRUE(outbox);
  ASSERT_TRUE(outbox.Value()->Append("first", 1));
  // Another connection holds the write lock, as the uploader may.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once. A plain BEGIN would take none before its first write,
  // and the appends below would go through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // False means not yet written, not lost: the body stays in memory and is counted by Waiting.
  EXPECT_FALSE(outbox.Value()->Append("second", 2));
  EXPECT_FALSE(outbox.Value()->Append("third", 3));
  EXPECT_EQ(outbox.Value()->Waiting(), 2u);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock released, this append writes the two waiting bodies before its own. Writing its
  // own first would put "fourth" ahead of "second".
  ASSERT_TRUE(outbox.Value()->Append("fourth", 4));
  EXPECT_EQ(Bodies(*outbox.Value()), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

// The outbox as older games kept it, inside the preference store.
void WriteOldOutbox(const std::string& storePath, const std::vector<std::string>& bodies) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on and fails at its own
  // checks.
  ASSERT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
  // The prefs statements tolerate an existing table, but the outbox tables are created outright. A
  // second call on the same store therefore succeeds only if a move has dropped them in between.
  std::string sql =
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT);"
      "INSERT OR REPLACE INTO prefs VALUES ('PlayerData', '{}');"
      "CREATE TABLE analytics_outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, recorded_at INTEGER NOT NULL, body TEXT NOT NULL);"
      "CREATE TABLE analytics_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
      "INSERT INTO analytics_meta VALUES ('dropped', '3'), ('install_id', '0123456789abcdef0123456789abcdef');";
  for (size_t i = 0; i < bodies.size(); ++i) {
    // Times count up from 100, so three bodies get 100, 101 and 102. The bodies are pasted into
    // the SQL as they are and must not contain a single quote.
    sql += "INSERT INTO analytics_outbox (recorded_at, body) VALUES (" + std::to_string(100 + i) + ", '" + bodies[i] + "');";
  }
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Names come back sorted, so the result can be compared as a whole. SQLite's own tables are left
// out because AUTOINCREMENT creates sqlite_sequence, which stays behind after the outbox table is
// dropped.
std::vector<std::string> StoreTables(const std::string& storePath) {
  sqlite3* db = nullptr;
  std::vector<std::string> names;
  EXPECT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &names, nullptr);
  sqlite3_close(db);
  return names;
}

TEST_F(AnalyticsOutboxTest, RowsKeptInTheStoreMoveOutOnceWithTheirIdentityAndLeaveTheStore) {
  WriteOldOutbox(StorePath(), {"old1", "old2", "old3"});
  auto outbox = AnalyticsOutbox::Open(Path(), {}, 100);
  ASSERT_TRUE(outbox) << outbox.Error();
  auto moved = outbox.Value()->MoveFromStore(StorePath());
  ASSERT_TRUE(moved) << moved.Error();
  EXPECT_EQ(moved.Value(), 3);
  ASSERT_TRUE(outbox.Value()->Append("new", 200));
  EXPECT_EQ(Bodies(*outbox.Value()), (std::vector<std::string>{"old1", "old2", "old3", "new"}));
  // Rows 0 to 2 are the moved ones and row 3 is the one appended here, which alone carries this
  // run's session id.
  const auto rows = outbox.Value()->Oldest(10).Value();
  EXPECT_EQ(rows[0].recordedAt, 100);
  EXPECT_EQ(rows[0].sessionId, "") << "the run that recorded it is not known";
  EXPECT_EQ(rows[3].sessionId, outbox.Value()->SessionId());
  EXPECT_EQ(outbox.Value()->InstallId(), "0123456789abcdef0123456789abcdef");
  // The count comes from the old meta table's 'dropped' value; nothing was dropped in this outbox.
  // That it equals the number of moved rows is chance.
  EXPECT_EQ(outbox.Value()->Dropped(), 3);
  EXPECT_EQ(StoreTables(StorePath()), std::vector<std::string>{"prefs"}) << "the saves are left alone";

  // A store brought back from an older copy holds the moved rows again: they are not moved twice.
  ASSERT_TRUE(outbox.Value()->RemoveUpTo(rows[2].seq));
  WriteOldOutbox(StorePath(), {"old1", "old2", "old3"});
  auto again = outbox.Value()->MoveFromStore(StorePath());
  ASSERT_TRUE(again) << again.Error();
  EXPECT_EQ(again.Value(), 0);
  EXPECT_EQ(Bodies(*outbox.Value()), std::vector<std::string>{"new"});
  EXPECT_EQ(StoreTables(StorePath()), std::vector<std::string>{"prefs"});
  // No store at all is nothing to move, and none is made.
  auto none = outbox.Value()->MoveFromStore((dir_ / "absent.sqlite").string());
  ASSERT_TRUE(none);
  EXPECT_EQ(none.Value(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "absent.sqlite"));
}

}  // namespace
}  // namespace hg
