// Dusk and dawn blend the drawn light instead of cutting it.
#include "platform/render/LightBlend.h"

#include <gtest/gtest.h>

namespace hg {
namespace {

SceneLighting Day() { return {{0, -1, 0}, {1, 0.9f, 0.8f}, {0.5f, 0.5f, 0.5f}, {0.6f, 0.8f, 1}, true}; }
SceneLighting Night() { return {{1, -1, 0}, {0.1f, 0.1f, 0.3f}, {0.05f, 0.05f, 0.1f}, {0.02f, 0.03f, 0.1f}, true}; }

TEST(LightBlendTest, AChangeOfLightBlendsOverASecondAndThenHolds) {
  LightBlend blend;
  // The first light is drawn as it is: a game that opens at night is dark at once.
  SceneLighting first = blend.Update(Night(), 10);
  EXPECT_EQ(first.ambient, Night().ambient);
  EXPECT_FALSE(blend.Blending());
  blend.Update(Day(), 10.0);  // dawn at t = 10
  struct Step {
    double at;
    float minShare, maxShare;  // of the way from night to day, by the ambient's red
  } steps[] = {{10.0, 0, 0.01f}, {10.25, 0.05f, 0.3f}, {10.5, 0.45f, 0.55f}, {10.75, 0.7f, 0.95f}, {11.0, 1, 1}, {12, 1, 1}};
  float last = -1;
  for (const Step& s : steps) {
    SceneLighting l = blend.Update(Day(), s.at);
    float share = (l.ambient.x - Night().ambient.x) / (Day().ambient.x - Night().ambient.x);
    EXPECT_GE(share, s.minShare - 1e-4f) << "at " << s.at;
    EXPECT_LE(share, s.maxShare + 1e-4f) << "at " << s.at;
    EXPECT_GE(share, last) << "the light never goes back";
    last = share;
    EXPECT_NEAR(l.direction.Length(), 1, 1e-4f);
  }
  EXPECT_FALSE(blend.Blending());
  EXPECT_EQ(blend.Update(Day(), 13).sky, Day().sky);
}

TEST(LightBlendTest, ATurnMidBlendStartsFromWhatWasDrawn) {
  LightBlend blend;
  blend.Update(Day(), 0);
  blend.Update(Night(), 1);
  SceneLighting half = blend.Update(Night(), 1.5);
  // Back to day before dusk finished: no jump to full night or full day.
  SceneLighting turned = blend.Update(Day(), 1.5);
  EXPECT_NEAR(turned.ambient.x, half.ambient.x, 1e-5f);
  EXPECT_TRUE(blend.Blending());
  EXPECT_EQ(blend.Update(Day(), 2.6).ambient, Day().ambient);
  // A rig without a sun fades the sun's light out rather than cutting it.
  SceneLighting dark = Night();
  dark.hasSun = false;
  blend.Update(dark, 3);
  SceneLighting mid = blend.Update(dark, 3.5);
  EXPECT_TRUE(mid.hasSun);
  EXPECT_GT(mid.colour.x, 0);
  EXPECT_LT(mid.colour.x, Day().colour.x);
}

}  // namespace
}  // namespace hg
