#include "platform/view/Pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace hg {
namespace {

// Writes what the pointer shows in each step of a frame as letters:
// D = went down, H = held, U = went up.
std::string Letters(const Pointer& p) {
  std::string s;
  if (p.GetDown()) s += 'D';
  if (p.Held()) s += 'H';
  if (p.GetUp()) s += 'U';
  return s;
}

class PointerProbe : public Component {
 public:
  std::vector<std::string> fixed, update;
  std::vector<Vec2> positions;
  void FixedUpdate() override { fixed.push_back(Letters(Pointer::Of(GetScene()))); }
  void Update() override {
    update.push_back(Letters(Pointer::Of(GetScene())));
    positions.push_back(Pointer::Of(GetScene()).Position());
  }
};

struct ScriptCase {
  const char* name;
  // Host calls before each frame: P = press, R = release, M = move.
  std::vector<std::string> before;
  std::vector<std::string> expected;  // letters seen in each frame
};

const ScriptCase kScripts[] = {
    {"PressThenReleaseNextFrame", {"P", "R", ""}, {"DH", "U", ""}},
    {"TapWithinOneFrameIsSpreadOverTwo", {"PR", "", ""}, {"DH", "U", ""}},
    {"HoldOverSeveralFrames", {"P", "M", "", "R", ""}, {"DH", "H", "H", "U", ""}},
    {"ReleaseAndNewPressBetweenTwoFrames", {"P", "RP", "", "R"}, {"DH", "U", "DH", "U"}},
    {"TwoTapsBeforeOneFrame", {"PRPR", "", "", "", ""}, {"DH", "U", "DH", "U", ""}},
    {"StrayReleaseIsOnlyAMove", {"R", ""}, {"", ""}},
    {"SecondPressWhileHeldIsOnlyAMove", {"P", "P", "R"}, {"DH", "H", "U"}},
};

class PointerScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(PointerScriptTest, EdgesShowInExactlyOneFrameInEveryStep) {
  const ScriptCase& c = GetParam();
  Scene scene;
  auto& o = scene.CreateObject("Probe");
  auto& probe = o.AddComponent<PointerProbe>();
  scene.Awaken(o);
  Pointer& pointer = Pointer::Of(scene);
  for (const std::string& calls : c.before) {
    for (char k : calls) {
      if (k == 'P') pointer.Press({10, 20});
      if (k == 'R') pointer.Release({10, 20});
      if (k == 'M') pointer.Move({30, 40});
    }
    scene.Step(0.02f);  // one physics step per frame
  }
  EXPECT_EQ(probe.update, c.expected);
  EXPECT_EQ(probe.fixed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PointerScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerTest, PositionsFollowTheReportedOrderAcrossHeldBackEdges) {
  Scene scene;
  auto& o = scene.CreateObject("Probe");
  auto& probe = o.AddComponent<PointerProbe>();
  scene.Awaken(o);
  Pointer& pointer = Pointer::Of(scene);
  pointer.Press({1, 1});
  pointer.Move({2, 2});
  pointer.Release({3, 3});
  pointer.Move({4, 4});
  scene.Step(0.02f);
  scene.Step(0.02f);
  // The move after the press shows with it; the release and the move after
  // it wait for the next frame.
  ASSERT_EQ(probe.positions.size(), 2u);
  EXPECT_EQ(probe.positions[0], Vec2(2, 2));
  EXPECT_EQ(probe.positions[1], Vec2(4, 4));
  EXPECT_EQ(probe.update, (std::vector<std::string>{"DH", "U"}));
}

TEST(PointerTest, TakenByUiTravelsWithItsPress) {
  Scene scene;
  Pointer& pointer = Pointer::Of(scene);
  pointer.Press({5, 5}, true);
  scene.Step(0.02f);
  EXPECT_TRUE(pointer.GetDown());
  EXPECT_TRUE(pointer.TakenByUi());
  pointer.Release({5, 5});
  scene.Step(0.02f);
  EXPECT_TRUE(pointer.GetUp());
  EXPECT_TRUE(pointer.TakenByUi());  // the release belongs to the UI's press
  pointer.Press({6, 6});
  pointer.SetTakenByUi(true);  // the host learns after reporting the press
  pointer.Release({6, 6});
  pointer.Press({7, 7});       // a later press the game gets
  scene.Step(0.02f);
  EXPECT_TRUE(pointer.GetDown() && pointer.TakenByUi());
  scene.Step(0.02f);
  scene.Step(0.02f);
  EXPECT_TRUE(pointer.GetDown());
  EXPECT_FALSE(pointer.TakenByUi());
}

}  // namespace
}  // namespace hg
