// The shipped village over ten days keeps its exact outcome: engine work
// that does not mean to change the game must leave these dumps unchanged.
// A change of behaviour on purpose regenerates them with
// scripts/update-dumps.sh and commits them with the change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class KeptDumps : public ::testing::TestWithParam<int> {};

TEST_P(KeptDumps, TenDaysOfTheShippedVillageMatchTheKeptDump) {
  int seed = GetParam();
  std::string kept = ReadFile(std::string(HG_TEST_DUMPS_DIR) + "/seed-" + std::to_string(seed) + ".json");
  ASSERT_FALSE(kept.empty()) << "no kept dump for seed " << seed << "; run scripts/update-dumps.sh";
  TempDir data;
  auto run = RunGame("--headless --days 10 --seed " + std::to_string(seed) + " --data-dir '" + data.Path().string() +
                     "' --state-out -");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kept) << "seed " << seed
                           << ": the ten-day state dump changed. If the game's behaviour changed on purpose, run "
                              "scripts/update-dumps.sh and commit the new dumps with the change.";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptDumps, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace hg::test
