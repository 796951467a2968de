/*
 * Exercises an event queue kept in an SQLite file: rows are appended, read oldest first, and
 * removed once sent. The tests cover trimming to the limits, persistence across connections and
 * appends while another connection holds the write lock. They work on a real file in a temporary
 * folder, because reopening and locking need one that two connections can share.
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
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("hg_outbox_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path() const { return (dir_ / "prefs.sqlite").string(); }
  static std::vector<std::string> Bodies(AnalyticsOutbox& outbox) {
    std::vector<std::string> bodies;
    // The limit is far above what the tests store, so this reads the whole queue in order.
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
    // One letter plus nine digits makes the 10 bytes the cases count on.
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
    auto outbox = AnalyticsOutbox::Open(Path(), {}, 100);
    ASSERT_TRUE(outbox) << outbox.Error();
    // Read before the scope closes the connection, to compare with the id after reopening.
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
  // The bound is inclusive: the row with this seq goes too, leaving only the third.
  ASSERT_TRUE(outbox.Value()->RemoveUpTo(rows[1].seq));
  EXPECT_EQ(Bodies(*outbox.Value()), std::vector<std::string>{"{\"n\":3}"});
}

TEST_F(AnalyticsOutboxTest, ABusyStoreKeepsCallsInMemoryAndWritesThemInOrderLater) {
  auto outbox = AnalyticsOutbox::Open(Path(), {}, 1);
  ASSERT_TRUE(outbox);
  ASSERT_TRUE(outbox.Value()->Append("first", 1));
  // Another connection holds the write lock, as the uploader may.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // False means not written yet, not lost: the text is held in memory and counted by Waiting().
  EXPECT_FALSE(outbox.Value()->Append("second", 2));
  EXPECT_FALSE(outbox.Value()->Append("third", 3));
  EXPECT_EQ(outbox.Value()->Waiting(), 2u);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock released, this append first writes the two waiting texts and then its own, so
  // the order of the calls is kept.
  ASSERT_TRUE(outbox.Value()->Append("fourth", 4));
  EXPECT_EQ(Bodies(*outbox.Value()), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

}  // namespace
}  // namespace hg
