// The world fills the picture on a tall phone and a wide window: no sky in
// the top corners, and no flat, empty ground in the lower part.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Screenshot.h"
#include "WindowGameFixture.h"

namespace hg {
namespace {

class WindowPictureTest : public WindowGameFixture {};

// Sky, or ground the fog has all but hidden, is bluer than it is green; lit
// grass, trees, paths and stones never are.
bool SkyLike(const uint8_t* p) { return p[2] > p[1] && p[2] > p[0] + 20; }

double SkyShareIn(const Image& img, int x0, int y0, int w, int h) {
  int sky = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) sky += SkyLike(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]) ? 1 : 0;
  }
  return static_cast<double>(sky) / (w * h);
}

// Deviation of brightness over a band of rows: a flat plain is one colour.
double LumaDeviation(const Image& img, int y0, int y1) {
  double sum = 0, sum2 = 0;
  size_t n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      sum += l;
      sum2 += l * l;
      ++n;
    }
  }
  double mean = sum / static_cast<double>(n);
  return std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - mean * mean));
}

TEST_F(WindowPictureTest, TheWorldReachesEveryEdgeHeldUprightAndSideways) {
  PrepareVillage();
  std::string script = Write("look.txt", "wait 0.5\n");
  for (const char* size : {"1080x2400", "2400x1080"}) {
    SCOPED_TRACE(size);
    const std::string png = (dir_ / (std::string(size) + ".png")).string();
    GameRun r = WindowGame("--script " + script + " --screenshot " + png + " --size " + size + " --state-out /dev/null");
    if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
    ASSERT_EQ(r.status, 0) << r.output;
    auto shot = Screenshot::ReadPng(png);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    const Image& img = shot.Value();
    // The corners themselves, outside the counters and the menu button.
    const int c = std::max(8, img.width / 60);
    EXPECT_LT(SkyShareIn(img, 0, 0, c, c), 0.02) << "sky in the top left corner of " << png;
    EXPECT_LT(SkyShareIn(img, img.width - c, 0, c, c), 0.02) << "sky in the top right corner of " << png;
    // The lower half, in six bands: each holds things, not one flat green.
    const int top = img.height / 2, bands = 6;
    for (int b = 0; b < bands; ++b) {
      int y0 = top + (img.height - top) * b / bands, y1 = top + (img.height - top) * (b + 1) / bands;
      EXPECT_GT(LumaDeviation(img, y0, y1), 6.0) << "rows " << y0 << " to " << y1 << " of " << png << " are a plain";
    }
  }
}

}  // namespace
}  // namespace hg
