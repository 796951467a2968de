// The player journeys the shipped village promises, played by the real binary
// from a fresh data directory, checked in the save they leave.
#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

std::string Script(const char* name) { return std::string(HG_TEST_SCRIPTS_DIR) + "/" + name; }

RunResult Play(const TempDir& data, const std::string& script) {
  return RunGame("--headless --seed 7 --script '" + script + "' --state-out /dev/null --data-dir '" +
                 data.Path().string() + "'");
}

std::string SavedText(const TempDir& data) {
  auto save = RunGame("--print-save --data-dir '" + data.Path().string() + "'");
  EXPECT_EQ(save.status, 0) << save.err;
  return save.out;
}

TEST(ShippedScripts, FollowingTheTutorialClearsTheFirstRunFlag) {
  TempDir data;
  auto run = Play(data, Script("first_run_tutorial.txt"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(SavedText(data).find("\"FirstStart\":false"), std::string::npos);
}

TEST(ShippedScripts, SawmillAndMainHouseUpgradeAreSavedAndRestored) {
  TempDir data;
  auto run = Play(data, Script("sawmill_and_main_house.txt"));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string saved = SavedText(data);
  EXPECT_NE(saved.find("{\"Id\":\"Sawmill\",\"Level\":1,\"WasBuilt\":true}"), std::string::npos) << saved;
  EXPECT_NE(saved.find("{\"Id\":\"MainHouse\",\"Level\":2,\"WasBuilt\":true}"), std::string::npos) << saved;

  // A second launch on the same data starts from that state.
  std::string check = data.Write("check.txt",
                                 "expect houses.Sawmill.built == true\n"
                                 "expect houses.MainHouse.level == 2\n"
                                 "expect firstStart == false\n");
  auto second = Play(data, check);
  EXPECT_EQ(second.status, 0) << second.err;
}

}  // namespace
}  // namespace hg::test
