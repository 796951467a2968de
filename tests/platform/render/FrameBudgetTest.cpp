// How the window keeps its frame time: the scale the 3D scene is drawn at
// follows the frame times it is told, and the shadow map is sized for the
// picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/QualityGovernor.h"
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

struct QualityCase {
  const char* name;
  QualityLevel level;
  std::vector<Frames> runs;
  RenderQuality quality;  // after the runs
};

// Automatic: what costs most goes first (the filter's four lookups, then
// half the map's side), then the picture's pixels; quick frames bring the
// pixels back first, then the shadows. A fixed level moves only the scale.
const QualityCase kQualityCases[] = {
    {"autoStartsAtFullDetail", QualityLevel::Auto, {{600, 16.0}}, {4, 1, 1}},
    {"autoSlowDropsTheFiltersLookupsFirst", QualityLevel::Auto, {{30, 25.0}}, {1, 1, 1}},
    {"autoThenHalvesTheShadowMap", QualityLevel::Auto, {{60, 25.0}}, {1, 0.5f, 1}},
    {"autoOnlyThenShrinksThePicture", QualityLevel::Auto, {{90, 25.0}}, {1, 0.5f, 0.9f}},
    {"autoNeverBelowTheFloor", QualityLevel::Auto, {{900, 80.0}}, {1, 0.5f, 0.5f}},
    {"autoQuickGrowsThePictureBeforeTheShadows", QualityLevel::Auto, {{150, 25.0}, {30, 5.0}}, {1, 0.5f, 0.8f}},
    {"autoQuickAgainComesAllTheWayBack", QualityLevel::Auto, {{900, 80.0}, {900, 5.0}}, {4, 1, 1}},
    {"highKeepsItsShadows", QualityLevel::High, {{900, 80.0}}, {4, 1, 0.5f}},
    {"mediumKeepsOneLookupOnHalfAMap", QualityLevel::Medium, {{600, 5.0}}, {1, 0.5f, 1}},
    {"lowDrawsNoShadowsAtThreeQuartersAtMost", QualityLevel::Low, {{600, 5.0}}, {0, 1, 0.75f}},
    {"lowStillShrinksWhenSlow", QualityLevel::Low, {{30, 40.0}}, {0, 1, 0.65f}},
};

class QualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityTest, DetailFollowsTheFrameTimes) {
  QualityGovernor g(GetParam().level);
  for (const Frames& r : GetParam().runs) {
    for (int i = 0; i < r.frames; ++i) g.Observe(r.ms);
  }
  const RenderQuality q = g.Current(), want = GetParam().quality;
  EXPECT_EQ(q.shadowTaps, want.shadowTaps);
  EXPECT_FLOAT_EQ(q.shadowMapScale, want.shadowMapScale);
  EXPECT_FLOAT_EQ(q.renderScale, want.renderScale);
}

INSTANTIATE_TEST_SUITE_P(Frames, QualityTest, ::testing::ValuesIn(kQualityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QualityLevelTest, NamesReadBackAndNothingElseReads) {
  for (QualityLevel l : {QualityLevel::Auto, QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(ParseQualityLevel(QualityLevelName(l)), l);
  for (const char* bad : {"", "Auto", "ultra", "low "}) EXPECT_FALSE(ParseQualityLevel(bad)) << bad;
}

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
