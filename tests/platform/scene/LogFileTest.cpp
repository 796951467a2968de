/*
 * Exercises the file side of the static Log interface against real files: which levels are kept,
 * how the size stays bounded, and how a failed open is reported. Log is shared by the whole
 * process, so each test opens its own file in a directory made fresh by SetUp. Tests close the
 * file before reading it back with ReadAll.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/scene/Log.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart; the directory is emptied first
    // because the size checks add up whatever it holds.
    dir_ = fs::temp_directory_path() / ("hg_logfile_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::SetConsoleLevel(LogLevel::Warning, true);
  }
  void TearDown() override {
    // Runs even when a failed ASSERT ended the test early, so no open log carries over into the
    // next test.
    Log::CloseFile();
    Log::SetConsoleLevel(LogLevel::Warning);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LogFileTest, KeepsLinesAtItsLevelAndStaysWithinItsSize) {
  const fs::path path = dir_ / "hearthguard.log";
  ASSERT_TRUE(Log::OpenFile(path, LogLevel::Warning, 4096));
  Log::Info("an information line");
  Log::Warning("a warning line");
  Log::CloseFile();
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.find("an information line"), std::string::npos);
  EXPECT_NE(text.find("[warning] a warning line"), std::string::npos);

  ASSERT_TRUE(Log::OpenFile(path, LogLevel::Info, 4096));
  // The messages alone come to 10890 bytes, well over the 4096 allowed, so older lines have to go.
  for (int i = 0; i < 500; ++i) Log::Info("line " + std::to_string(i) + " of a long run");
  Log::CloseFile();
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) total += entry.file_size();
  EXPECT_LE(total, 4096u + 200u) << "the file and the one before it stay within the bound";
  EXPECT_NE(ReadAll(path).find("line 499 of a long run"), std::string::npos) << "the newest lines are kept";
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsAResult) {
  // A path through a regular file cannot be made.
  std::ofstream(dir_ / "plain") << "x";
  auto blocked = Log::OpenFile(dir_ / "plain" / "x.log", LogLevel::Info);
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.Error().find("plain"), std::string::npos);
}

TEST_F(LogFileTest, OneHugeLineStillKeepsTheBound) {
  const fs::path path = dir_ / "hearthguard.log";
  ASSERT_TRUE(Log::OpenFile(path, LogLevel::Warning, 16 * 1024));
  Log::Warning("before");
  // One message of 1048576 letters against a bound of 16384 bytes: dropping older lines cannot be
  // enough, the line itself must be cut.
  Log::Warning("huge " + std::string(1 << 20, 'w'));
  Log::Warning("after");
  Log::CloseFile();
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) total += entry.file_size();
  EXPECT_LE(total, 16u * 1024u);
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("more bytes cut]"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
}

TEST_F(LogFileTest, ALinkInPlaceOfTheLogIsNotWrittenThrough) {
  const fs::path victim = dir_ / "elsewhere.txt";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, dir_ / "hearthguard.log");
  auto opened = Log::OpenFile(dir_ / "hearthguard.log", LogLevel::Warning);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.Error().find("symbolic link"), std::string::npos) << opened.Error();
  // Logged after the refused open: had the link been followed, this line would show up in the
  // victim.
  Log::Warning("a warning line");
  EXPECT_EQ(ReadAll(victim), "keep");
}

}  // namespace
}  // namespace hg
