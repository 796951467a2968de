// The soak command on the real binary: its figures, and that it finds what it watches for.
#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace hg::test {
namespace {

TEST(SoakRun, ReportsTheFiguresAndFindsWhatItWatchesFor) {
  struct Case {
    const char* name;
    std::string args;
    const char* scene;  // a scene of its own, or nullptr for the shipped village
    int status;         // -1: found or not, but a verdict
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"a short run", "--soak 3 --set Game.dailyTime=20", nullptr, -1,
       {"  day    game s  RSS MiB", "\nmemory: RSS ", "\nsoak: 3 days, "}},
      {"citizens that cannot walk", "--soak 2 --set Game.dailyTime=40 --set CitizenData.Speed=0", nullptr, 1,
       {"stood still 30 s by day", "citizens stuck by day"}},
      {"a scene without a day cycle", "--soak 1",
       R"({"objects": [{"name": "EventManager", "components": [{"type": "EventManager"}]}]})", 2,
       {"cannot count days"}},
  };
  for (const Case& c : cases) {
    TempDir data;
    std::string args = c.args + " --data-dir '" + data.Path().string() + "'";
    if (c.scene) args += " --scene '" + data.Write("scene.json", c.scene) + "'";
    auto run = RunGame(args);
    if (c.status >= 0) {
      EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
    } else {
      EXPECT_TRUE(run.status == 0 || run.status == 1) << c.name << "\n" << run.out << run.err;
    }
    for (const char* part : c.says) EXPECT_NE(run.out.find(part), std::string::npos) << c.name << "\n" << run.out << run.err;
  }
}

}  // namespace
}  // namespace hg::test
