/*
 * Drives the built game from the outside: each test starts it with one argument string and judges
 * the exit status, the text it prints and the files it leaves. Most runs go through RunGame, whose
 * result holds the status with standard output and standard error apart; one test calls
 * std::system itself because it needs its own redirections. The tests share no state, and those
 * that look at files work in a fresh TempDir.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

// args goes to RunGame whole, as one command line; says is the text standard error must contain,
// here the option at fault.
struct UsageCase {
  const char* args;
  const char* says;
};

class CommandLineUsage : public ::testing::TestWithParam<UsageCase> {};

// The cases fail in different ways: an unknown name, values out of range, a missing value, and two
// lengths no run can have. 1e400 is beyond the largest double, about 1.8e308, so it must be
// refused like the spelled-out inf.
INSTANTIATE_TEST_SUITE_P(Errors, CommandLineUsage,
                         ::testing::Values(UsageCase{"--no-such-option", "--no-such-option"},
                                           UsageCase{"--frame-dt -1", "--frame-dt"},
                                           UsageCase{"--size 10x10", "--size"},
                                           UsageCase{"--days", "--days"},
                                           UsageCase{"--headless --seconds inf", "--seconds"},
                                           UsageCase{"--headless --seconds 1e400", "--seconds"}));

TEST_P(CommandLineUsage, AUsageErrorExitsTwoWithOneLineAndAHint) {
  auto run = RunGame(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Try 'hearthguard --help'"), std::string::npos) << run.err;
  // One newline ends the message and one ends the hint, so a message that wraps, or a last line
  // left open, fails here.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << "one line and the hint:\n" << run.err;
}

TEST(CommandLine, HelpVersionAndManualSayWhatAPlayerAndAPackagerLookFor) {
  auto help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"--headless", "F11", "Ctrl+Q", "hearthguard.log", "HEARTHGUARD_ASSETS", "--state-out FILE",
                           "--data-dir DIR", "--seconds SECONDS", "--days N", "Environment:", "HEARTHGUARD_ANALYTICS_URL",
                           "Exit status:", "\n  2  a usage error"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
  }
  // getline drops the newline, so the limit is 80 bytes of text a line.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  // The search is for a bare substring anywhere in the help, so an unrelated word in capitals,
  // such as PRINT, would fail it too.
  for (const char* kind : {"TEXT", "FLOAT", "INT", "POSITIVE"}) {
    EXPECT_EQ(help.out.find(kind), std::string::npos) << "a value is named for what it is, not its type: " << kind;
  }
  auto version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  // Only the leading part of each version is matched, so a newer release within the same series
  // passes.
  for (const char* part : {"hearthguard 0.", "SQLite 3.", "Bullet ", "SDL 2."}) {
    EXPECT_NE(version.out.find(part), std::string::npos) << part << " in\n" << version.out;
  }
  auto man = RunGame("--man-page");
  EXPECT_EQ(man.status, 0);
  // rfind with position 0 can match only at the very start, so this asks that the page begin with
  // its title line. Section 6 of the manual is for games.
  EXPECT_EQ(man.out.rfind(".TH HEARTHGUARD 6", 0), 0u);
  // In roff a literal hyphen is written with a backslash before it, so the option appears escaped
  // in the page's source.
  EXPECT_NE(man.out.find("\\-\\-headless"), std::string::npos) << "options from the same table as --help";
  EXPECT_NE(man.out.find(".SH KEYS"), std::string::npos);
  for (const char* part : {".SH ENVIRONMENT", "HEARTHGUARD_ANALYTICS_URL", ".SH EXIT STATUS", "\\fIFILE\\fR"}) {
    EXPECT_NE(man.out.find(part), std::string::npos) << part;
  }
}

// Every output is tried before the run: a path inside a plain file can be
// written by nobody, root included. Nothing of the run happens then.
TEST(CommandLine, AnOutputThatCannotBeWrittenIsAUsageErrorBeforeTheRunStarts) {
  TempDir dir;
  const std::string plain = dir.Write("plain.txt", "not a folder");
  // Only named here, not created: its absence after each refused run shows that the run did not
  // begin.
  const std::string data = (dir.Path() / "data").string();
  for (const char* option : {"--state-out", "--report", "--events-out", "--audio-out", "--layout-out", "--screenshot"}) {
    auto run = RunGame(std::string("--headless --days 1 --data-dir '") + data + "' " + option + " '" + plain + "/out'");
    EXPECT_EQ(run.status, 2) << option << ": " << run.err;
    EXPECT_EQ(run.err.rfind(std::string("hearthguard: cannot write ") + option + " ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_FALSE(std::filesystem::exists(data)) << option << ": the run started";
  }
  EXPECT_EQ(RunGame("--headless --seconds 1 --state-out '" + dir.Path().string() + "'").status, 2) << "a folder";
  // A folder for the report that is not there yet is made by the run.
  const std::string report = (dir.Path() / "new" / "report").string();
  auto made = RunGame("--headless --seconds 1 --data-dir '" + data + "' --report '" + report + "' --state-out /dev/null");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(std::filesystem::exists(report + "/days.csv"));
}

TEST(CommandLine, OutputThatNeverReachesTheStandardOutputFailsTheRun) {
  // Every write to /dev/full fails for lack of space. Buffered output may meet that only when
  // flushed, so the exit status has to take the last flush into account.
  const std::string binary = HG_TEST_BINARY;
  for (const std::string args : {"--help", "--headless --seconds 1 --state-out -"}) {
    // std::system returns a wait status, which has to be decoded before it can be compared with an
    // exit code.
    const int raw = std::system((binary + " " + args + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << args;
    EXPECT_NE(WEXITSTATUS(raw), 0) << args;
  }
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
