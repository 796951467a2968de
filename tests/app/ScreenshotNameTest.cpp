/*
 * Checks that claiming a screenshot path gives a fresh file name even when the time stamp repeats,
 * and reports an error when the folder cannot be made.
 */
#include "app/ScreenshotName.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

TEST(ScreenshotName, TakesWithinOneSecondEachGetAFileOfTheirOwnAndNoneIsReplaced) {
  TempDir dir;
  const auto folder = dir.Path() / "screenshots";
  std::set<std::filesystem::path> claimed;
  for (int i = 0; i < 3; ++i) {
    auto path = ScreenshotName::Claim(folder, "20270104-151700");
    ASSERT_TRUE(path) << path.Error();
    claimed.insert(path.Value());
    // The test never makes the folder, so this write succeeds only if the claim did. Opening
    // truncates, so a path handed out twice would lose its earlier picture.
    std::ofstream(path.Value()) << "picture " << i;
  }
  EXPECT_EQ(claimed, (std::set<std::filesystem::path>{folder / "hearthguard-20270104-151700.png",
                                                      folder / "hearthguard-20270104-151700-2.png",
                                                      folder / "hearthguard-20270104-151700-3.png"}));
  std::ifstream first(folder / "hearthguard-20270104-151700.png");
  std::string text;
  std::getline(first, text);
  EXPECT_EQ(text, "picture 0");

  // A regular file stands where the parent folder should be.
  const std::string plain = dir.Write("plain", "x");
  EXPECT_FALSE(ScreenshotName::Claim(plain + "/screenshots", "x")) << "no folder can be made inside a file";
}

}  // namespace
}  // namespace hg::test
