/*
 * Pins the order in which the assets folder is looked for: a folder given explicitly, then the
 * environment's, then the share folder beside the program, then the source tree. Each test lays
 * out folders under a temporary root, marks some as holding content, fills a Places value and
 * passes it to Find with the build folder. Find returns the chosen folder, or an error naming
 * where it looked or which setting was wrong.
 */
#include "platform/store/AssetsDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hg {
namespace {

namespace fs = std::filesystem;

// A root with an installed prefix (prefix/bin, prefix/share/hearthguard), a
// build tree with its program, a source tree's assets, and a content folder
// given by hand; `with` says which of them hold content.
class AssetsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hg_assetsdir_" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"prefix/bin", "build/src/app", "source/assets", "given", "env", "empty"}) {
      fs::create_directories(root_ / dir);
    }
  }
  void TearDown() override { fs::remove_all(root_); }
  // An empty "scenes" folder is all it takes for Find to accept a folder as content.
  void MakeContent(const fs::path& dir) const { fs::create_directories(root_ / dir / "scenes"); }
  AssetsDir::Places Installed() const {
    // By position: explicit folder, environment value, program path, source assets. The first two
    // are left empty, meaning not given. The program file is never created, so Find has to work
    // from its path alone.
    return {{}, {}, root_ / "prefix/bin/hearthguard", root_ / "source/assets"};
  }
  fs::path Build() const { return root_ / "build"; }

  fs::path root_;
};

TEST_F(AssetsDirTest, TheFirstPlaceInOrderThatHoldsContentWins) {
  MakeContent("prefix/share/hearthguard");
  MakeContent("source/assets");
  MakeContent("given");
  MakeContent("env");
  AssetsDir::Places places = Installed();
  EXPECT_EQ(AssetsDir::Find(places, Build()).Value(), root_ / "prefix/share/hearthguard");
  // Places are filled from weakest to strongest while the earlier ones keep their content, so each
  // new result shows one place overruling another.
  places.environment = (root_ / "env").string();
  EXPECT_EQ(AssetsDir::Find(places, Build()).Value(), root_ / "env");
  places.explicitDir = root_ / "given";
  EXPECT_EQ(AssetsDir::Find(places, Build()).Value(), root_ / "given");
}

TEST_F(AssetsDirTest, DebiansGamesLayoutIsFoundBesideTheProgramToo) {
  // /usr/games/hearthguard with /usr/share/games/hearthguard.
  fs::create_directories(root_ / "prefix/games");
  MakeContent("prefix/share/games/hearthguard");
  AssetsDir::Places places{{}, {}, root_ / "prefix/games/hearthguard", root_ / "source/assets"};
  EXPECT_EQ(AssetsDir::Find(places, Build()).Value(), root_ / "prefix/share/games/hearthguard");
}

TEST_F(AssetsDirTest, TheSourceTreeServesOnlyAProgramInsideTheBuildTree) {
  MakeContent("source/assets");
  AssetsDir::Places fromBuild{{}, {}, root_ / "build/src/app/hearthguard", root_ / "source/assets"};
  EXPECT_EQ(AssetsDir::Find(fromBuild, Build()).Value(), root_ / "source/assets");

  // The same source assets are there, but this program lies under prefix/bin, outside the build
  // folder, so they don't count and the search ends empty.
  auto installed = AssetsDir::Find(Installed(), Build());
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.Error().find((root_ / "prefix/share/hearthguard").string()), std::string::npos)
      << "the message says where it looked: " << installed.Error();
  EXPECT_NE(installed.Error().find("--assets"), std::string::npos);
}

TEST_F(AssetsDirTest, AGivenFolderWithoutContentIsAnErrorNotPassedOver) {
  // The installed folder does hold content, so a search that skipped the empty one would succeed
  // and the failures below would not appear.
  MakeContent("prefix/share/hearthguard");
  AssetsDir::Places places = Installed();
  places.environment = (root_ / "empty").string();
  auto env = AssetsDir::Find(places, Build());
  ASSERT_FALSE(env);
  EXPECT_NE(env.Error().find("HEARTHGUARD_ASSETS"), std::string::npos);
  // Both settings now point at the empty folder. The explicit one is looked at first, so the
  // message names the option, not the variable.
  places.explicitDir = root_ / "empty";
  auto given = AssetsDir::Find(places, Build());
  ASSERT_FALSE(given);
  EXPECT_NE(given.Error().find("--assets"), std::string::npos);
}

}  // namespace
}  // namespace hg
