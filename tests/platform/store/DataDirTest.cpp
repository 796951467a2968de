/*
 * Checks where the game's data folder ends up and that Resolve creates it. The parameterized test
 * passes the explicit folder, XDG value and home as arguments, while another sets the real
 * environment variables and calls Resolve without any. Both expect the same rule: an explicit
 * folder wins, then an absolute XDG folder, then .local/share under home. The last test covers
 * having no source at all and paths that can't become folders.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace hg {
namespace {

namespace fs = std::filesystem;

struct DirCase {
  const char* name;
  const char* explicitDir;  // relative to the test root; "" for none
  const char* xdg;          // "$" stands for the test root
  const char* home;
  const char* expected;     // relative to the test root
};

// TEST_F tests on this fixture run once and have no parameter, so SetUp and Expand must not call
// GetParam.
class DataDirTest : public ::testing::TestWithParam<DirCase> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hg_datadir_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Expand(const char* text) const {
    std::string s = text;
    // "$/xdg" becomes the root followed by "/xdg". Text without a leading "$" stays as it is,
    // which keeps "relative/xdg" relative and "" empty.
    if (!s.empty() && s[0] == '$') s = root_.string() + s.substr(1);
    return s;
  }

  fs::path root_;
};

TEST_P(DataDirTest, ResolvesAndCreatesTheDirectory) {
  const DirCase& c = GetParam();
  // Joining the root with "" would give a path that is not empty and would pass for an explicit
  // folder, so none is passed as an empty path.
  fs::path explicitDir = *c.explicitDir ? root_ / c.explicitDir : fs::path();
  auto dir = DataDir::Resolve(explicitDir, Expand(c.xdg), Expand(c.home));
  ASSERT_TRUE(dir.Ok()) << dir.Error();
  EXPECT_EQ(dir.Value(), root_ / c.expected);
  // SetUp makes the root only, so for "given/deep" Resolve has to create both levels.
  EXPECT_TRUE(fs::is_directory(dir.Value()));
  EXPECT_EQ(DataDir::StorePath(dir.Value()), root_ / c.expected / "prefs.sqlite");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataDirTest,
    ::testing::Values(DirCase{"ExplicitWins", "given/deep", "$/xdg", "$/home", "given/deep"},
                      DirCase{"XdgDataHome", "", "$/xdg", "$/home", "xdg/hearthguard"},
                      DirCase{"HomeFallback", "", "", "$/home", "home/.local/share/hearthguard"},
                      DirCase{"RelativeXdgIgnored", "", "relative/xdg", "$/home", "home/.local/share/hearthguard"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a folder given, the system's folder for the app's data is asked
// for: on Linux it is exactly the folder of the XDG rule, so saves stay
// where they always were.
TEST_F(DataDirTest, TheSystemsFolderIsTheXdgOneOnLinux) {
  // The environment belongs to the whole process, so both variables are put back at the end. The
  // optional keeps unset apart from set but empty, and the string is a copy because setenv may
  // invalidate what getenv returned.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}};
  for (Saved& s : saved) {
    if (const char* v = std::getenv(s.name)) s.value = v;
  }
  struct EnvCase {
    const char* name;
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  for (const EnvCase& c : {EnvCase{"xdg", "$/xdg", "xdg/hearthguard"}, EnvCase{"no xdg", nullptr, "home/.local/share/hearthguard"},
                           EnvCase{"empty xdg", "", "home/.local/share/hearthguard"},
                           EnvCase{"relative xdg", "relative/xdg", "home/.local/share/hearthguard"}}) {
    SCOPED_TRACE(c.name);
    if (c.xdg) {
      setenv("XDG_DATA_HOME", Expand(c.xdg).c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    // HOME points into the test root in each case, so the fallback creates its folders there and
    // not in the real home.
    setenv("HOME", (root_ / "home").c_str(), 1);
    auto dir = DataDir::Resolve();
    ASSERT_TRUE(dir.Ok()) << dir.Error();
    EXPECT_EQ(dir.Value(), root_ / c.expected);
    EXPECT_TRUE(fs::is_directory(dir.Value()));
  }
  for (const Saved& s : saved) {
    if (s.value) {
      setenv(s.name, s.value->c_str(), 1);
    } else {
      unsetenv(s.name);
    }
  }
}

TEST_F(DataDirTest, FailsWithAClearMessage) {
  auto none = DataDir::Resolve({}, "", "");
  ASSERT_FALSE(none.Ok());
  EXPECT_NE(none.Error().find("HOME"), std::string::npos) << none.Error();

  const fs::path blocker = root_ / "file";
  std::ofstream(blocker) << "not a folder";
  // Two ways to fail: the path itself is a file, or a file stands where its parent folder should
  // be. The error has to name the folder asked for, even when the parent is what blocks it.
  for (const fs::path& dir : {blocker, blocker / "below"}) {
    auto r = DataDir::Resolve(dir, "", "");
    ASSERT_FALSE(r.Ok()) << dir;
    EXPECT_NE(r.Error().find(dir.string()), std::string::npos) << r.Error();
  }
}

}  // namespace
}  // namespace hg
