/*
 * Round-trips an image through Screenshot's PNG code, feeds it bad pixels and paths, and runs the
 * scene shaders through glslangValidator. The tests share no state. Those that write files do so
 * in a temp folder named after the process id, so parallel runs stay apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/SceneShaders.h"
#include "platform/render/Screenshot.h"

namespace hg {
namespace {

TEST(ScreenshotTest, PngRoundTripKeepsPixelsAndRowOrder) {
  auto dir = std::filesystem::temp_directory_path() / ("hg-shot-" + std::to_string(::getpid()));
  Image img{3, 2, {}};
  for (int i = 0; i < 6; ++i) {
    // Six distinct pixels make a swap of rows or channels visible: i = 3, the first pixel of the
    // second row, is 120, 252, 7, 255.
    img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i), 7, 255});
  }
  // Neither folder exists yet, so the write succeeds only if WritePng creates the parents.
  std::string path = (dir / "nested" / "a.png").string();
  ASSERT_TRUE(Screenshot::WritePng(path, img).Ok());
  auto back = Screenshot::ReadPng(path);
  ASSERT_TRUE(back.Ok()) << back.Error();
  EXPECT_EQ(back.Value().width, 3);
  EXPECT_EQ(back.Value().height, 2);
  EXPECT_EQ(back.Value().rgba, img.rgba);
  std::filesystem::remove_all(dir);
}

TEST(ScreenshotTest, BadImagesAndPathsFailWithTheirPath) {
  // 4 x 4 RGBA pixels need 64 bytes; this buffer has 10.
  Image bad{4, 4, std::vector<uint8_t>(10)};
  auto r = Screenshot::WritePng("/tmp/never.png", bad);
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.Error().find("/tmp/never.png"), std::string::npos);
  Image ok{1, 1, {1, 2, 3, 255}};
  // The image is valid here, so the failure must come from the path.
  EXPECT_FALSE(Screenshot::WritePng("/proc/hg-cannot/x.png", ok).Ok());
  EXPECT_FALSE(Screenshot::ReadPng("/nonexistent/file.png").Ok());
}

// The shaders are written once for desktop and ES; the ES dialect must stay
// valid GLSL ES 3.00 so a browser or phone build can use them unchanged.
TEST(SceneShadersTest, EsDialectIsValidGlslEs300) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
  }
  using S = SceneShaders;
  auto dir = std::filesystem::temp_directory_path() / ("hg-glsl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto [program, name] : {std::pair{S::Program::Lit, "lit."}, std::pair{S::Program::LitUnshadowed, "unshadowed."},
                               std::pair{S::Program::ShadowDepth, "depth."}}) {
    for (auto [stage, ext] : {std::pair{S::Stage::Vertex, "vert"}, std::pair{S::Stage::Fragment, "frag"}}) {
      std::string es = S::Source(program, stage, S::Dialect::Es300);
      std::string desktop = S::Source(program, stage, S::Dialect::Desktop330);
      // Cutting at the first newline leaves out the opening line, the only one allowed to differ
      // between the dialects.
      EXPECT_EQ(es.substr(es.find('\n')), desktop.substr(desktop.find('\n')));  // same body
      auto file = dir / (std::string(name) + ext);
      // The temporary stream closes when this statement ends, so the file is complete before the
      // validator reads it.
      std::ofstream(file) << es;
      std::string cmd = "glslangValidator " + file.string() + " >" + (dir / "log").string() + " 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << file << ":\n" << std::ifstream(dir / "log").rdbuf();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hg
