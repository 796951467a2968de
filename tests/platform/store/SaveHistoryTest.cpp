/*
 * Checks how a save history kept inside a preference store orders, prunes, numbers and restores
 * its copies. Most tests work on a store in memory; the restore test needs a real file, because it
 * closes the store and opens it again. Some tests write raw entries under the history's key prefix
 * to stage damaged or extreme states. Listings run from newest to oldest, so comparing a whole
 * list checks order, reason and text together.
 */
#include "platform/store/SaveHistory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

PrefStore MemoryStore() { return PrefStore::OpenInMemory().Value(); }

// The result of List stays in a local so that the copies outlive the loop that reads them.
std::vector<std::string> Texts(SaveHistory& history) {
  std::vector<std::string> texts;
  auto copies = history.List();
  for (const SavedCopy& c : copies.Value()) texts.push_back(c.Reason + ":" + c.Text);
  return texts;
}

TEST(SaveHistory, KeepsRecentDistinctSavesAndOnePerDay) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> saves;  // day, text, oldest first
    std::vector<std::string> expected;               // newest first
  };
  // In the last row the five newest are all of day 9, 9e to 9a. Days 3 to 9 each keep their newest
  // as well; for day 9 that is 9e again, so six more join and eleven remain. 2a, 1b and 1a fall
  // out.
  const Case cases[] = {
      {"the same text twice is one copy", {{1, "a"}, {1, "a"}}, {"save:a"}},
      {"a text seen again moves up", {{1, "a"}, {1, "b"}, {1, "a"}}, {"save:a", "save:b"}},
      {"only the newest five of one day",
       {{1, "a"}, {1, "b"}, {1, "c"}, {1, "d"}, {1, "e"}, {1, "f"}, {1, "g"}},
       {"save:g", "save:f", "save:e", "save:d", "save:c"}},
      {"plus the newest of each of the last seven days",
       {{1, "1a"}, {1, "1b"}, {2, "2a"}, {3, "3a"}, {4, "4a"}, {5, "5a"}, {6, "6a"}, {7, "7a"},
        {8, "8a"}, {9, "9a"}, {9, "9b"}, {9, "9c"}, {9, "9d"}, {9, "9e"}},
       {"save:9e", "save:9d", "save:9c", "save:9b", "save:9a", "save:8a", "save:7a", "save:6a", "save:5a",
        "save:4a", "save:3a"}},
  };
  for (const Case& c : cases) {
    PrefStore store = MemoryStore();
    SaveHistory history(store, "PlayerData");
    for (const auto& [day, text] : c.saves) ASSERT_TRUE(history.RecordSave(text, day, "t").Ok()) << c.name;
    EXPECT_EQ(Texts(history), c.expected) << c.name;
  }
}

TEST(SaveHistory, TextsKeptAsideAreNeverOverwrittenNorPushedOutBySaves) {
  PrefStore store = MemoryStore();
  SaveHistory history(store, "PlayerData");
  auto first = history.KeepAside("{broken", "unreadable", 0, "2026-12-01T10:00:00Z");
  auto second = history.KeepAside("{also broken", "unreadable", 0, "2026-12-02T10:00:00Z");
  ASSERT_TRUE(first.Ok() && second.Ok());
  EXPECT_LT(first.Value(), second.Value());
  // Thirty saves on thirty days push the pruning of good saves well past its limits, while both
  // set-aside texts have to stay.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(history.RecordSave("save " + std::to_string(i), i, "t").Ok());
  auto kept = std::move(history.Find(first.Value())).Value();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Text, "{broken");
  EXPECT_EQ(kept->Reason, "unreadable");
  EXPECT_EQ(kept->Time, "2026-12-01T10:00:00Z");
  EXPECT_EQ(std::move(history.Find(second.Value())).Value()->Text, "{also broken");

  // Bounded: past the limit the oldest set-aside texts go first.
  for (int i = 0; i < SaveHistory::kKeptAside; ++i) ASSERT_TRUE(history.KeepAside("x" + std::to_string(i), "reset", 0).Ok());
  // The loop added a full kKeptAside on top of the first two, so exactly those two are over the
  // limit.
  EXPECT_FALSE(history.Find(first.Value()).Value().has_value());
  EXPECT_FALSE(history.Find(second.Value()).Value().has_value());
  int aside = 0;
  auto copies = history.List();
  for (const SavedCopy& c : copies.Value()) aside += c.Reason != SaveHistory::kGoodSave;
  EXPECT_EQ(aside, SaveHistory::kKeptAside);
}

TEST(SaveHistory, AKeptTextThatIsNotUtf8KeepsItsBytes) {
  PrefStore store = MemoryStore();
  SaveHistory history(store, "PlayerData");
  // 0xff and 0xfe occur nowhere in UTF-8, and 0xc3 opens a two-byte character that the quote after
  // it cannot finish.
  const std::string bytes = std::string("{\"Money\":\"") + "\xff\xfe\xc3" + "\"}";
  ASSERT_TRUE(history.KeepAside(bytes, "unreadable", 0, "t").Ok());
  ASSERT_TRUE(history.RecordSave("good", 1, "t").Ok());
  EXPECT_EQ(Texts(history), (std::vector<std::string>{"save:good", "unreadable:" + bytes}));
}

TEST(SaveHistory, NumbersNeverOutgrowTheListing) {
  PrefStore store = MemoryStore();
  SaveHistory history(store, "PlayerData");
  ASSERT_TRUE(history.RecordSave("a", 1, "t").Ok());
  // A store brought to the last number the listing holds (a damaged or a
  // very old one): the copies are numbered again, in their order.
  ASSERT_TRUE(store.SetString(SaveHistory::KeyPrefix("PlayerData") + "999999999",
                              R"({"Reason":"save","Time":"t","Day":2,"Text":"b"})"));
  // One more than 999999999 would take ten digits, so recording c renumbers: a becomes 1, b
  // becomes 2 and c gets 3.
  ASSERT_TRUE(history.RecordSave("c", 3, "t").Ok());
  auto copies = history.List();
  ASSERT_TRUE(copies);
  std::vector<std::pair<int, std::string>> listed;
  for (const SavedCopy& c : copies.Value()) listed.emplace_back(c.Id, c.Text);
  EXPECT_EQ(listed, (std::vector<std::pair<int, std::string>>{{3, "c"}, {2, "b"}, {1, "a"}}));
}

TEST(SaveHistory, DamagedEntryIsListedNotHidden) {
  PrefStore store = MemoryStore();
  SaveHistory history(store, "PlayerData");
  ASSERT_TRUE(history.RecordSave("good", 3).Ok());
  ASSERT_TRUE(store.SetString(SaveHistory::KeyPrefix("PlayerData") + "000000007", "not json"));
  // No number follows the prefix here, so the listing passes this entry over; the one above has a
  // number and is shown with its raw text.
  ASSERT_TRUE(store.SetString(SaveHistory::KeyPrefix("PlayerData") + "junk", "ignored"));
  EXPECT_EQ(Texts(history), (std::vector<std::string>{"damaged:not json", "save:good"}));
}

class SaveHistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("hg_history_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  PrefStore Open() { return PrefStore::Open((dir_ / "prefs.sqlite").string()).Value(); }
  fs::path dir_;
};

TEST_F(SaveHistoryFileTest, RestoreKeepsTheCurrentSaveAsideAndLasts) {
  int dayTwo = 0;
  {
    PrefStore store = Open();
    SaveHistory history(store, "PlayerData");
    for (int day = 1; day <= 3; ++day) {
      ASSERT_TRUE(store.SetString("PlayerData", "day " + std::to_string(day)));
      ASSERT_TRUE(history.RecordSave("day " + std::to_string(day), day).Ok());
      ASSERT_TRUE(store.Flush());
    }
    auto copies = history.List();
    for (const SavedCopy& c : copies.Value()) {
      if (c.Day == 2) dayTwo = c.Id;
    }
    ASSERT_NE(dayTwo, 0);
    // A missing copy fails and changes nothing, pending sets included.
    ASSERT_TRUE(store.SetString("PlayerData", "unflushed"));
    auto missing = history.Restore(999, 3);
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("999"), std::string::npos) << missing.Error();
    // Discard drops only what was not flushed. Had the failed Restore flushed, "unflushed" would
    // be in the file and survive this call.
    store.Discard();
    EXPECT_EQ(store.GetString("PlayerData"), "day 3");

    // This text is in the store but not in the history, so Restore has to set it aside or it would
    // be lost.
    ASSERT_TRUE(store.SetString("PlayerData", "day 3 later"));
    ASSERT_TRUE(store.Flush());
    // No Flush follows; the reopened store below has to show the restored save all the same.
    ASSERT_TRUE(history.Restore(dayTwo, 3).Ok());
  }
  PrefStore store = Open();
  SaveHistory history(store, "PlayerData");
  EXPECT_EQ(store.GetString("PlayerData"), "day 2");
  auto copies = std::move(history.List()).Value();
  ASSERT_GE(copies.size(), 2u);
  EXPECT_EQ(copies[0].Reason + ":" + copies[0].Text, "save:day 2");
  EXPECT_EQ(copies[1].Reason + ":" + copies[1].Text, "before restore:day 3 later");
  EXPECT_EQ(copies[1].Day, 3);
}

TEST(SaveHistory, TimeTextIsUtc) {
  // 20810 whole days leave 16000 seconds, which is 4 h 26 min 40 s.
  EXPECT_EQ(SaveHistory::TimeText(std::chrono::system_clock::time_point(std::chrono::seconds(1798000000))),
            "2026-12-23T04:26:40Z");
}

}  // namespace
}  // namespace hg
