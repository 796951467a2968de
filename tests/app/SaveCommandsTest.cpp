// --list-saves and --restore-save on the real binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "AppTestSupport.h"
#include "platform/store/DataDir.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

// Plays short games into a temporary data directory and then lists, restores and prints the saves
// kept there with further runs. That directory is all that links the runs, so each step builds on
// the ones before it. Between runs the tests also reach into the store file, to plant a value,
// look for one or spoil the save. The printed save is the measure: a good restore changes it, and
// a refused one must leave it as it was.
std::string DataDirArg(const TempDir& d) { return " --data-dir '" + d.Path().string() + "'"; }

// The number of the first listed save whose line contains `part`.
int NumberOf(const std::string& listing, const std::string& part) {
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // stoi skips the leading spaces and stops after the digits, so it reads just the number that
    // opens the line.
    if (line.find(part) != std::string::npos) return std::stoi(line);
  }
  // 0 means no line matched, which is why callers assert a number above 0 before they restore it.
  return 0;
}

TEST(SaveCommands, ListAndRestoreKeptSaves) {
  TempDir data;
  ASSERT_EQ(RunGame("--list-saves" + DataDirArg(data)).out, "No saves are kept yet.\n");
  auto run = RunGame("--headless --days 2 --set Game.dailyTime=10 --state-out /dev/null" + DataDirArg(data));
  ASSERT_EQ(run.status, 0) << run.err;
  // The village of day 3, kept as text to compare with after the later restores.
  const std::string before = RunGame("--print-save" + DataDirArg(data)).out;

  auto list = RunGame("--list-saves" + DataDirArg(data));
  ASSERT_EQ(list.status, 0) << list.err;
  // The line breaks at both ends tie the pattern to one complete line, the one marked as current.
  EXPECT_TRUE(std::regex_search(list.out, std::regex(R"(\n +\d+  20\d\d-\d\d-\d\dT\d\d:\d\d:\d\dZ  day 3 +save +money \d+, wood \d+, 1 building\(s\)  \(current\)\n)")))
      << list.out;
  // The space after the 1 keeps a day such as 10 from matching.
  const int dayOne = NumberOf(list.out, "day 1 ");
  ASSERT_GT(dayOne, 0) << list.out;

  // Work paid for in the village of now stays behind with it.
  {
    // The block ends the life of this store object before the game is run on the same file again.
    auto store = PrefStore::Open((data.Path() / DataDir::StoreFileName).string());
    ASSERT_TRUE(store.Ok()) << store.Error();
    ASSERT_TRUE(store.Value().SetString("WorkUnderWay", R"({"Works":[]})") && store.Value().Flush());
  }
  auto restored = RunGame("--restore-save " + std::to_string(dayOne) + DataDirArg(data));
  ASSERT_EQ(restored.status, 0) << restored.err;
  {
    // Opened afresh, so that the check sees what the restoring run left in the file.
    auto store = PrefStore::Open((data.Path() / DataDir::StoreFileName).string());
    ASSERT_TRUE(store.Ok()) << store.Error();
    EXPECT_FALSE(store.Value().HasKey("WorkUnderWay"));
  }
  EXPECT_NE(RunGame("--print-save" + DataDirArg(data)).out.find("\"CurrentDay\":1,"), std::string::npos);
  // The save it replaced is kept and can be restored in turn.
  list = RunGame("--list-saves" + DataDirArg(data));
  const int replaced = NumberOf(list.out, "before restore");
  ASSERT_GT(replaced, 0) << list.out;
  ASSERT_EQ(RunGame("--restore-save " + std::to_string(replaced) + DataDirArg(data)).status, 0);
  // Equal text shows that going to day 1 and back lost nothing of the printed save.
  EXPECT_EQ(RunGame("--print-save" + DataDirArg(data)).out, before);

  struct Bad {
    std::string args;
    const char* message;
  };
  const Bad bad[] = {
      {"--restore-save 999", "there is no kept save number 999"},
      {"--restore-save x", "--restore-save"},
  };
  for (const Bad& b : bad) {
    auto r = RunGame(b.args + DataDirArg(data));
    EXPECT_NE(r.status, 0) << b.args;
    // Both outputs are searched together, so the test does not fix which of them carries the
    // message.
    EXPECT_NE((r.err + r.out).find(b.message), std::string::npos) << r.err << r.out;
    EXPECT_EQ(RunGame("--print-save" + DataDirArg(data)).out, before) << b.args;
  }
}

TEST(SaveCommands, AnUnreadableTextKeptAsideIsListedButNotRestored) {
  TempDir data;
  ASSERT_EQ(RunGame("--headless --seconds 1 --state-out /dev/null" + DataDirArg(data)).status, 0);
  // A save spoiled from outside (the sqlite3 shell is installed with the build's packages).
  std::string sql = "sqlite3 '" + (data.Path() / DataDir::StoreFileName).string() +
                    "' \"UPDATE prefs SET value='{\\\"Money\\\":' WHERE key='PlayerData'\"";
  // The quotes pass through C++ and then the shell, so sqlite3 stores {"Money": as the value,
  // which is JSON cut off after the colon.
  ASSERT_EQ(std::system(sql.c_str()), 0) << sql;
  auto run = RunGame("--headless --seconds 1 --state-out /dev/null" + DataDirArg(data));
  // The spoiled save must not stop the game: this run ends normally, and the old text is then
  // listed as unreadable.
  ASSERT_EQ(run.status, 0) << run.err;
  auto list = RunGame("--list-saves" + DataDirArg(data));
  const int unreadable = NumberOf(list.out, "unreadable");
  ASSERT_GT(unreadable, 0) << list.out;
  EXPECT_NE(list.out.find("(cannot be read as progress)"), std::string::npos) << list.out;
  // Taken after the second run, so it holds the progress that replaced the spoiled text and that
  // the refused restore must leave alone.
  const std::string before = RunGame("--print-save" + DataDirArg(data)).out;
  auto r = RunGame("--restore-save " + std::to_string(unreadable) + DataDirArg(data));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot be read as progress"), std::string::npos) << r.err;
  EXPECT_EQ(RunGame("--print-save" + DataDirArg(data)).out, before);
}

}  // namespace
}  // namespace hg::test
