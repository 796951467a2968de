// --frame-stats' file: a header and one row a frame, and a file that cannot
// be made or written says so.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hg {
namespace {

namespace fs = std::filesystem;

TEST(FrameStats, WritesAHeaderAndOneRowAFrame) {
  const fs::path path = fs::temp_directory_path() / "hg-frame-stats-test.csv";
  auto stats = FrameStats::Open(path.string());
  ASSERT_TRUE(stats.Ok()) << stats.Error();
  FrameStats::Frame drawn{1.5, 16.667, 0.1, 2, 1.25, 9, 3, 1.317, true};
  FrameStats::Frame idle{1.6, 250, 0, 0, 0, 0, 0, 250, false};
  stats.Value()->Add(drawn);
  stats.Value()->Add(idle);
  ASSERT_TRUE(stats.Value()->Close().Ok());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "frame,at_s,frame_ms,events_ms,update_ms,physics_ms,render_ms,swap_ms,wait_ms,drawn\n"
            "0,1.500,16.667,0.100,2.000,1.250,9.000,3.000,1.317,1\n"
            "1,1.600,250.000,0.000,0.000,0.000,0.000,0.000,250.000,0\n");
  fs::remove(path);
}

TEST(FrameStats, AFileThatCannotBeMadeOrWrittenFailsNamingIt) {
  auto missing = FrameStats::Open("/nonexistent-folder/stats.csv");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Error().find("/nonexistent-folder/stats.csv"), std::string::npos) << missing.Error();
  // A full device: the rows are lost, and closing says so.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto full = FrameStats::Open("/dev/full");
  ASSERT_TRUE(full.Ok()) << full.Error();
  for (int i = 0; i < 1000; ++i) full.Value()->Add({});
  auto closed = full.Value()->Close();
  ASSERT_FALSE(closed.Ok());
  EXPECT_NE(closed.Error().find("/dev/full"), std::string::npos) << closed.Error();
}

}  // namespace
}  // namespace hg
