// Resetting progress from the menu of the real binary, and bringing the
// kept save back from the command line.
#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

TEST(ResetProgress, TheKeptSaveComesBackFromTheCommandLine) {
  TempDir data;
  const std::string dataArg = " --data-dir '" + data.Path().string() + "'";
  auto none = RunGame("--restore-backup" + dataArg);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no back-up"), std::string::npos) << none.err;

  // Two days played, then reset from the menu: the fresh village is day 1.
  ASSERT_EQ(RunGame("--headless --days 2 --set Game.dailyTime=5 --state-out /dev/null" + dataArg).status, 0);
  auto old = RunGame("--print-save" + dataArg);
  ASSERT_EQ(old.status, 0) << old.err;
  ASSERT_NE(old.out.find("\"CurrentDay\":3"), std::string::npos) << old.out;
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
  auto fresh = RunGame("--print-save" + dataArg);
  EXPECT_NE(fresh.out.find("\"CurrentDay\":1,\"FirstStart\":true"), std::string::npos) << fresh.out;

  // Restoring swaps the two, so doing it twice gives the fresh village back.
  auto restored = RunGame("--restore-backup" + dataArg);
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(RunGame("--print-save" + dataArg).out, old.out);
  ASSERT_EQ(RunGame("--restore-backup" + dataArg).status, 0);
  EXPECT_EQ(RunGame("--print-save" + dataArg).out, fresh.out);
}

}  // namespace
}  // namespace hg::test
