// How the window keeps its frame time: the scale the 3D scene is drawn at
// follows the frame times it is told, and the shadow map is sized for the
// picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RenderScaleGovernor.h"
#include "platform/render/ShadowMap.h"

namespace hg {
namespace {

struct Frames {
  int frames;
  double ms;
};

struct ScaleCase {
  const char* name;
  std::vector<Frames> runs;
  float scale;  // after the runs
};

// The budget is 1/60 s: shrink past 17.5 ms, grow under 11.7 ms.
const ScaleCase kScaleCases[] = {
    {"withinBudgetStaysSharp", {{600, 16.0}}, 1.f},
    {"quickFramesStaySharp", {{600, 4.0}}, 1.f},
    {"slowFramesShrinkAStep", {{30, 25.0}}, 0.9f},
    {"aDecisionWaitsForAFullWindow", {{29, 25.0}}, 1.f},
    {"oneSlowFrameInThirtyIsIgnored", {{14, 15.0}, {1, 200.0}, {15, 15.0}}, 1.f},
    {"justOverShrinksByOneTwentieth", {{30, 17.8}}, 0.95f},
    {"neverBelowTheFloor", {{900, 80.0}}, 0.5f},
    {"quickAgainGrowsBack", {{60, 25.0}, {60, 10.0}}, 1.f},
    // Frames between the thresholds keep the scale where it is.
    {"betweenThresholdsHolds", {{60, 25.0}, {600, 14.0}}, 0.8f},
    {"stillSlowKeepsShrinking", {{60, 25.0}, {30, 19.0}}, 0.7f},
};

class RenderScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleTest, ScaleFollowsTheFrameTimes) {
  RenderScaleGovernor g;
  for (const Frames& r : GetParam().runs) {
    for (int i = 0; i < r.frames; ++i) g.Observe(r.ms);
  }
  EXPECT_FLOAT_EQ(g.Scale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Frames, RenderScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowMapSizeTest, TexelsFollowThePicturesLongerSide) {
  struct Case {
    Vec2 pixels;
    int size;
  };
  for (const Case& c : {Case{{1280, 720}, 1024}, Case{{720, 1280}, 1024}, Case{{1920, 1080}, 1536},
                        Case{{320, 240}, 512}, Case{{3840, 2160}, 2048}, Case{{1, 1}, 512}}) {
    EXPECT_EQ(ShadowMap::SizeFor(c.pixels), c.size) << c.pixels.x << " x " << c.pixels.y;
  }
}

}  // namespace
}  // namespace hg
