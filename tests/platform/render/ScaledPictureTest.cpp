// A scene drawn at a lower scale looks the same whether the window came
// down to that scale from larger ones or drew at it from the start: the
// offscreen storage and the shadow map kept from the larger pictures never
// show past the picture's edges or in its shadows, and storage made again
// for a scale that settled lower draws the same picture. Frames without
// shadows draw every face lit. The drawing runs in a
// child run of this test (under Xvfb without a display), as the window
// tests' games do, so what the window system's libraries never free is
// not taken for the test's leak.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GameWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

constexpr const char* kChild = "HG_TEST_DRAWING_CHILD";

// Trees round a house on the ground, seen from the renderer's overview of
// the origin (the scene has no camera) and lit by its plain sun.
void BuildVillage(Scene& scene) {
  struct Piece {
    const char* model;
    Vec3 at;
  };
  for (const Piece& p : {Piece{"ground", {0, 0, 0}}, Piece{"mainhouse-1", {0, 0, 0}}, Piece{"tree", {-6, 0, 3}},
                         Piece{"tree-round", {5, 0, -2}}, Piece{"tree-dark", {8, 0, 6}}, Piece{"tree", {-9, 0, -7}}}) {
    SceneObject& o = scene.CreateObject(p.model);
    o.Node().SetPosition(p.at);
    o.AddComponent<MeshRenderer>().SetModel(p.model);
    scene.Awaken(o);
  }
}

// Pixels whose colour differs by more than `tolerance` in a channel.
int PixelsApart(const Image& a, const Image& b, int tolerance) {
  int apart = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > tolerance) {
        ++apart;
        break;
      }
    }
  }
  return apart;
}

// Outside the child run: runs `test` in a child under a display (Xvfb when
// there is none) and gives true, the caller's part done; inside it, false.
bool RanInChild(const char* test) {
  if (std::getenv(kChild)) return false;
  const char* display = std::getenv("DISPLAY");
  std::string prefix;
  if (!display || !*display) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      ADD_FAILURE() << "no display and no xvfb-run";
      return true;
    }
    prefix = "xvfb-run -a -s '-screen 0 1600x1000x24' ";
  }
  char self[4096] = {};
  EXPECT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string cmd = std::string(kChild) + "=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                          prefix + "'" + self + "' --gtest_filter=ScaledPictureTest." + test;
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "the drawing run failed: " << cmd;
  return true;
}

const std::string kModels = std::string(HG_TEST_ASSETS_DIR) + "/models";

std::unique_ptr<GameWindow> OpenWindow() {
  GameWindow::Options o;
  o.window.width = 1280;
  o.window.height = 720;
  o.window.vsync = false;
  o.modelsFolder = kModels;
  auto opened = GameWindow::Open(o);
  EXPECT_TRUE(opened) << opened.Error();
  return opened ? std::move(opened).Value() : nullptr;
}

TEST(ScaledPictureTest, ComingDownFromLargerScalesDrawsThePictureAsAFreshStart) {
  if (RanInChild("ComingDownFromLargerScalesDrawsThePictureAsAFreshStart")) return;
  auto opened = OpenWindow();
  ASSERT_TRUE(opened);
  GameWindow& window = *opened;
  const Vec2 drawable = window.DrawableSize();
  ASSERT_EQ(drawable, (Vec2{1280, 720}));
  Scene scene;
  BuildVillage(scene);

  // Down from full size as the window's own scale goes: the shadow map and
  // the offscreen storage stay as the larger pictures made them.
  SceneRenderer& kept = window.Renderer();
  for (float scale : {1.f, 0.9f, 0.6f}) kept.Render(scene, drawable, scale);
  ASSERT_EQ(kept.LastStats().shadowMapSize, 768);
  EXPECT_EQ(kept.LastStats().storageWidth, 1152);
  const Image cameDown = window.ReadBack();

  // A renderer whose map is made at 768 texels and whose storage at the
  // picture's size from the start.
  auto fresh = SceneRenderer::Create(kModels, 768);
  ASSERT_TRUE(fresh) << fresh.Error();
  fresh.Value()->Render(scene, drawable, 0.6f);
  const Image freshStart = window.ReadBack();

  ASSERT_EQ(cameDown.rgba.size(), freshStart.rgba.size());
  // Lookups into a larger map may round a texel's weight differently, by a
  // level or two; a shadow misplaced or an edge blended with what lies past
  // the picture differs by tens.
  EXPECT_EQ(PixelsApart(cameDown, freshStart, 6), 0);
}

// The storage follows a scale that settles lower, and only then: the
// scales of each frame in turn, and the storage's width after the last.
struct StorageCase {
  const char* name;
  std::vector<std::pair<int, float>> frames;  // (frames, scale)
  int storageWidth;
};

TEST(ScaledPictureTest, StorageShrinksToAPictureThatStaysMuchSmaller) {
  if (RanInChild("StorageShrinksToAPictureThatStaysMuchSmaller")) return;
  auto window = OpenWindow();
  ASSERT_TRUE(window);
  const Vec2 drawable = window->DrawableSize();
  Scene scene;
  BuildVillage(scene);
  const StorageCase cases[] = {
      {"twoStepsLowerKeptUntilTheHundredAndTwentiethFrame", {{1, 0.9f}, {119, 0.6f}}, 1152},
      {"twoStepsLowerForAHundredAndTwentyFramesShrinks", {{1, 0.9f}, {120, 0.6f}}, 768},
      {"oneStepLowerKeepsItsStorage", {{1, 0.9f}, {200, 0.8f}}, 1152},
      {"aLargerPictureBetweenStartsTheCountAgain", {{1, 0.9f}, {100, 0.6f}, {1, 0.85f}, {100, 0.6f}}, 1152},
      {"fullSizeInBetweenDrawsToTheWindow", {{1, 0.9f}, {1, 1.f}}, 0},
  };
  for (const StorageCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto renderer = SceneRenderer::Create(kModels, 768);
    ASSERT_TRUE(renderer) << renderer.Error();
    for (auto [count, scale] : c.frames) {
      for (int i = 0; i < count; ++i) renderer.Value()->Render(scene, drawable, scale);
    }
    EXPECT_EQ(renderer.Value()->LastStats().storageWidth, c.storageWidth);
  }
  // The picture in storage made again is the picture drawn from the start.
  auto settled = SceneRenderer::Create(kModels, 768);
  ASSERT_TRUE(settled) << settled.Error();
  settled.Value()->Render(scene, drawable, 0.9f);
  for (int i = 0; i < 120; ++i) settled.Value()->Render(scene, drawable, 0.6f);
  ASSERT_EQ(settled.Value()->LastStats().storageWidth, 768);
  const Image shrunk = window->ReadBack();
  auto fresh = SceneRenderer::Create(kModels, 768);
  ASSERT_TRUE(fresh) << fresh.Error();
  fresh.Value()->Render(scene, drawable, 0.6f);
  EXPECT_EQ(PixelsApart(shrunk, window->ReadBack(), 0), 0);
}

// Frames without shadows take a program that makes no lookups into the
// shadow map: the scene is drawn with every face in the light, and with
// shadows on again the shadowed picture comes back exactly.
TEST(ScaledPictureTest, ShadowsOffDrawEveryFaceLitAndOnAgainAsBefore) {
  if (RanInChild("ShadowsOffDrawEveryFaceLitAndOnAgainAsBefore")) return;
  auto window = OpenWindow();
  ASSERT_TRUE(window);
  const Vec2 drawable = window->DrawableSize();
  Scene scene;
  BuildVillage(scene);
  SceneRenderer& renderer = window->Renderer();
  for (float scale : {1.f, 0.6f}) {
    SCOPED_TRACE(scale);
    renderer.SetShadows(true);
    renderer.Render(scene, drawable, scale);
    ASSERT_GT(renderer.LastStats().shadowMapSize, 0);
    const Image shadowed = window->ReadBack();
    renderer.SetShadows(false);
    renderer.Render(scene, drawable, scale);
    EXPECT_EQ(renderer.LastStats().shadowMapSize, 0);
    const Image unshadowed = window->ReadBack();
    // Shadows fall beside the house and the trees, and only darken.
    int darker = 0, lighter = 0;
    for (size_t i = 0; i + 3 < shadowed.rgba.size(); i += 4) {
      const int s = shadowed.rgba[i] + shadowed.rgba[i + 1] + shadowed.rgba[i + 2];
      const int u = unshadowed.rgba[i] + unshadowed.rgba[i + 1] + unshadowed.rgba[i + 2];
      darker += s + 6 < u;
      lighter += s > u + 6;
    }
    EXPECT_GT(darker, 1000) << "no shadows were drawn, or they were drawn without shadows too";
    EXPECT_EQ(lighter, 0) << "without shadows some faces came out darker";
    renderer.SetShadows(true);
    renderer.Render(scene, drawable, scale);
    EXPECT_EQ(PixelsApart(shadowed, window->ReadBack(), 0), 0);
  }
}

}  // namespace
}  // namespace hg
