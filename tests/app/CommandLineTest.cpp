/*
 * Runs the real binary as a child process and checks its exit status, its output streams and the
 * log it leaves behind. A table of wrong command lines feeds one parameterized test, while the
 * information options and the log have tests of their own. The checks read only what the finished
 * process left, so they need none of the game's objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

// A wrong command line and the text, here the option's own name, that stderr must contain for it.
struct UsageCase {
  const char* args;
  const char* says;
};

class CommandLineUsage : public ::testing::TestWithParam<UsageCase> {};

INSTANTIATE_TEST_SUITE_P(Errors, CommandLineUsage,
                         ::testing::Values(UsageCase{"--no-such-option", "--no-such-option"},
                                           UsageCase{"--frame-dt -1", "--frame-dt"},
                                           UsageCase{"--size 10x10", "--size"},
                                           UsageCase{"--days", "--days"}));

TEST_P(CommandLineUsage, AUsageErrorExitsTwoWithOneLineAndAHint) {
  auto run = RunGame(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Try 'hearthguard --help'"), std::string::npos) << run.err;
  // Two newlines mean two finished lines, so a full usage text or a second error would fail here.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << "one line and the hint:\n" << run.err;
}

TEST(CommandLine, HelpVersionAndManualSayWhatAPlayerAndAPackagerLookFor) {
  auto help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"--headless", "F11", "Ctrl+Q", "hearthguard.log", "HEARTHGUARD_ASSETS"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  auto version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  for (const char* part : {"hearthguard 0.", "SQLite 3.", "Bullet ", "SDL 2."}) {
    EXPECT_NE(version.out.find(part), std::string::npos) << part << " in\n" << version.out;
  }
  auto man = RunGame("--man-page");
  EXPECT_EQ(man.status, 0);
  // Searching backwards from position 0 can match only at the very start, so anything printed
  // ahead of the title line fails.
  EXPECT_EQ(man.out.rfind(".TH HEARTHGUARD 6", 0), 0u);
  EXPECT_NE(man.out.find("\\-\\-headless"), std::string::npos) << "options from the same table as --help";
  EXPECT_NE(man.out.find(".SH KEYS"), std::string::npos);
}

TEST(CommandLine, AHeadlessRunKeepsItsWarningsInTheDataDirectorysLog) {
  TempDir data;
  // A citizen target above the main house's cap warns.
  auto run = RunGame("--headless --seconds 2 --set MainHouseData.CitizensCount=10 --data-dir '" +
                     data.Path().string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  std::ifstream log(data.Path() / "hearthguard.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("[warning] Max number of citizens"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace hg::test
