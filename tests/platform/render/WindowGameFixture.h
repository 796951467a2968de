#pragma once
// Runs of the real game binary for the window tests: in a window on the
// desktop's display, else under Xvfb; each test gets a fresh folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hg {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string output;
};

class WindowGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hg-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
      prefix_ = "";
    } else if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
      // Large enough for a tall phone's and a wide window's sizes.
      prefix_ = "xvfb-run -a -s '-screen 0 2400x2400x24' ";
    } else {
      GTEST_SKIP() << "no display can be made: DISPLAY is not set and xvfb-run is not installed (Debian package xvfb)";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  GameRun Game(const std::string& args, bool window) {
    std::string out = (dir_ / "out.txt").string();
    // At shutdown SDL unloads the X11 libraries it opened, and what they
    // never freed can then be neither attributed nor suppressed: leak
    // checking is left to the headless runs and the unit tests.
    std::string env = window ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " : "";
    std::string cmd = env + (window ? prefix_ : "") + HG_TEST_BINARY " " + args + " --data-dir " +
                      (dir_ / "data").string() + " >" + out + " 2>&1";
    GameRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
  }

  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }

  // A village past its first-run tutorial: fast headless play through the
  // first night leaves a save whose first-run flag is cleared.
  void PrepareVillage() {
    GameRun prep = Game("--headless --set Game.dailyTime=1 --seconds 20 --state-out /dev/null", false);
    ASSERT_EQ(prep.status, 0) << prep.output;
  }

  // Runs a window game; skips when the window cannot be opened at all.
  GameRun WindowGame(const std::string& args) {
    GameRun r = Game(args, true);
    if (r.status == 3 || r.output.find("xvfb-run: error") != std::string::npos) {
      skipped_ = true;
      skipWhy_ = r.output;
    }
    // The context asked for (--gl, or HEARTHGUARD_GL for the whole suite)
    // must be the one the run drew with, not the other one instead.
    EXPECT_EQ(r.output.find("; drawing with "), std::string::npos) << r.output;
    return r;
  }

  fs::path dir_;
  std::string prefix_;
  bool skipped_ = false;
  std::string skipWhy_;
};

}  // namespace hg
