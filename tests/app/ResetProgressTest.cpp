// Resetting progress from the menu of the real binary, and bringing the
// kept village back from the command line through the save history.
#include <gtest/gtest.h>

#include <regex>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

TEST(ResetProgress, TheKeptVillageComesBackFromTheCommandLine) {
  TempDir data;
  const std::string dataArg = " --data-dir '" + data.Path().string() + "'";
  // Two days played, then reset from the menu: the fresh village is day 1.
  ASSERT_EQ(RunGame("--headless --days 2 --set Game.dailyTime=5 --state-out /dev/null" + dataArg).status, 0);
  std::string script = data.Write("reset.txt",
                                  "click HUD/MenuButton\n"
                                  "click Menu/MainPage/ResetProgress\n"
                                  "click Menu/ConfirmResetPage/Reset\n"
                                  "frames 1\n"
                                  "expect day == 1\n"
                                  "expect firstStart == true\n"
                                  "expect menu.open == false\n");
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

}  // namespace
}  // namespace hg::test
