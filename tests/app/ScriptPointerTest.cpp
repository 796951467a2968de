// The script's pointer commands reach the game as a finger would.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/view/Pointer.h"

namespace hg::test {
namespace {

/// Records what the pointer shows in each frame step.
class PointerProbe : public Component {
 public:
  void Update() override {
    Pointer& p = Pointer::Of(GetScene());
    if (p.GetDown()) events.push_back("down " + Where(p));
    if (p.GetUp()) events.push_back("up " + Where(p));
    if (p.Held() && !p.GetDown()) ++heldFrames;
  }
  static std::string Where(const Pointer& p) {
    return std::to_string(static_cast<int>(p.Position().x)) + "," + std::to_string(static_cast<int>(p.Position().y));
  }
  std::vector<std::string> events;
  int heldFrames = 0;
};

struct PointerRun {
  std::vector<std::string> events;
  int heldFrames = 0;
  int warnings = 0;
};

PointerRun RunScript(const std::string& scriptText) {
  ComponentRegistry::Global().Add<PointerProbe>("PointerProbe");
  TempDir assets;
  std::filesystem::create_directories(assets.Path() / "scenes");
  // A camera at the origin looking along +z, and a marker 10 m ahead of it.
  std::string scene = assets.Write("scenes/probe.json", R"({"objects":[
    {"name":"Camera","tag":"MainCamera","components":[{"type":"ViewCamera"}]},
    {"name":"Ahead","position":[0,0,10]},
    {"name":"Behind","position":[0,0,-10]},
    {"name":"Probe","components":[{"type":"PointerProbe"}]}]})");
  SessionConfig config;
  config.assetsDir = assets.Path().string();
  config.scenePath = scene;
  config.inMemoryStore = true;
  auto session = GameSession::Start(config);
  EXPECT_TRUE(session.Ok()) << (session.Ok() ? "" : session.Error());
  auto script = Script::Parse(scriptText, "probe.txt");
  EXPECT_TRUE(script.Ok()) << (script.Ok() ? "" : script.Error());
  LogCapture log;
  HeadlessHost host(*session.Value(), 0.25f);
  EXPECT_EQ(host.Run(&script.Value(), {}), 0);
  auto* probe = session.Value()->GetScene().FindFirst<PointerProbe>();
  int warnings = 0;
  for (const auto& l : log.Lines()) warnings += l.level == LogLevel::Warning;
  return {probe->events, probe->heldFrames, warnings};
}

// One script each and what the probe saw; a figure of -1 is not checked.
struct PointerCase {
  const char* name;
  const char* script;
  std::vector<std::string> events;
  int heldFrames = -1;
  int warnings = -1;
};

class ScriptPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ScriptPointer, ReachesTheGameAsAFingerWould) {
  const PointerCase& c = GetParam();
  PointerRun r = RunScript(c.script);
  EXPECT_EQ(r.events, c.events);
  if (c.heldFrames >= 0) {
    EXPECT_EQ(r.heldFrames, c.heldFrames);
  }
  if (c.warnings >= 0) {
    EXPECT_EQ(r.warnings, c.warnings);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptPointer,
    ::testing::Values(
        PointerCase{"TapPressesAtTheObjectsScreenPointForOneFrame", "tap Ahead\nframes 2\n",
                    {"down 640,360", "up 640,360"}, -1, 0},
        // A phone turned upright: the same point ahead is now at the middle of the tall screen.
        PointerCase{"ResizeGivesTheCameraTheNewScreen", "resize 720 1280\ntap Ahead\nframes 2\n",
                    {"down 360,640", "up 360,640"}, -1, 0},
        PointerCase{"TapOffScreenWarnsAndDoesNothing", "tap Behind\nframes 2\n", {}, -1, 1},
        // One second of 0.25 s frames: down, four moves while held, then up.
        PointerCase{"DragMovesWhileHeldAndReleasesAtTheEnd", "drag 100 100 500 300 1\nframes 1\n",
                    {"down 100,100", "up 500,300"}, 4, -1},
        PointerCase{"PressMoveReleaseAreSeenByTheFollowingFrames",
                    "press 10 20\nframes 1\nmove 30 40\nframes 1\nrelease 50 60\nframes 1\n",
                    {"down 10,20", "up 50,60"}, 1, -1}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hg::test
