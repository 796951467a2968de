// Resetting progress from the menu of the real binary, and bringing the
// kept village back from the command line through the save history.
#include <gtest/gtest.h>

#include <regex>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

// A village of two played days (day 3) in `data`, and the script lines that
// reset it from the menu as a player would.
std::string PlayedVillage(const TempDir& data, const char* dailyTime) {
  const std::string dataArg = " --data-dir '" + data.Path().string() + "'";
  EXPECT_EQ(RunGame(std::string("--headless --days 2 --set Game.dailyTime=") + dailyTime + " --state-out /dev/null" +
                    dataArg)
                .status,
            0);
  return dataArg;
}
const char* kResetFromTheMenu =
    "click HUD/MenuButton\n"
    "click Menu/MainPage/ResetProgress\n"
    "click Menu/ConfirmResetPage/Reset\n"
    "frames 1\n"
    "expect day == 1\n";

TEST(ResetProgress, TheKeptVillageComesBackFromTheCommandLine) {
  TempDir data;
  const std::string dataArg = PlayedVillage(data, "5");
  // Reset from the menu: the fresh village is day 1, with its tutorial.
  std::string script = data.Write(
      "reset.txt", std::string(kResetFromTheMenu) + "expect firstStart == true\nexpect menu.open == false\n");
  auto reset = RunGame("--headless --script '" + script + "' --state-out /dev/null" + dataArg);
  ASSERT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(reset.err.find("warning"), std::string::npos) << reset.err;
  auto fresh = RunGame("--print-save" + dataArg);
  EXPECT_NE(fresh.out.find("\"CurrentDay\":1,\"FirstStart\":true"), std::string::npos) << fresh.out;

  // The list names the kept village by its reason and day; its number restores it.
  auto list = RunGame("--list-saves" + dataArg);
  ASSERT_EQ(list.status, 0) << list.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(list.out, m, std::regex(R"((\d+) +\S+ +day 3 +reset)"))) << list.out;
  auto restored = RunGame("--restore-save " + m[1].str() + dataArg);
  ASSERT_EQ(restored.status, 0) << restored.err;
  auto back = RunGame("--print-save" + dataArg);
  EXPECT_NE(back.out.find("\"CurrentDay\":3,"), std::string::npos) << back.out;
}

// --days counts the dawns of the whole run: those of the village before a
// reset, then those of the new one (whose days start again at 1).
TEST(ResetProgress, DawnsBeforeAResetCountTowardsTheDaysOfTheRun) {
  TempDir data;
  const std::string dataArg = PlayedVillage(data, "2");
  // One dawn (at 4 s) in the old village, then a reset.
  std::string script = data.Write("reset.txt", std::string("wait 5\nexpect day == 4\n") + kResetFromTheMenu);
  auto run = RunGame("--headless --days 2 --set Game.dailyTime=2 --script '" + script + "' --state-out -" + dataArg);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"day\": 2,"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace hg::test
