// Sounds in the world as the camera hears them: full where the camera
// looks, panned by where they fall across the screen, quieter further off
// and outside the view.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/SoundPlacement.h"

namespace hg {
namespace {

// The village camera's kind of view: high up, looking down at the origin.
ViewProjection VillageView() {
  Vec3 eye{0, 14, -14};
  return ViewProjection(eye, Quat::LookRotation(Vec3{0, 0, 0} - eye), 60, 0.3f, 1000, {1280, 720});
}

struct PlaceCase {
  const char* what;
  Vec3 where;
  float minGain, maxGain, minPan, maxPan;
};

TEST(SoundPlacement, FollowsWhereTheSoundIsSeen) {
  const std::vector<PlaceCase> cases = {
      {"where the camera looks", {0, 0, 0}, 0.99f, 1, -0.01f, 0.01f},
      {"nearer than that", {0, 5, -7}, 0.99f, 1, -0.05f, 0.05f},
      {"on the right of the screen", {8, 0, 0}, 0.8f, 1, 0.3f, 0.8f},
      {"on the left of the screen", {-8, 0, 0}, 0.8f, 1, -0.8f, -0.3f},
      {"far up the screen", {0, 0, 40}, 0.2f, 0.5f, -0.01f, 0.01f},
      {"far off to the right, out of view", {80, 0, 0}, 0, 0.1f, 0.79f, 0.8f},
      {"behind the camera", {0, 14, -40}, 0, 0.25f, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    SoundPlacement p = SoundPlacement::Of(VillageView(), c.where);
    EXPECT_GE(p.gain, c.minGain);
    EXPECT_LE(p.gain, c.maxGain);
    EXPECT_GE(p.pan, c.minPan);
    EXPECT_LE(p.pan, c.maxPan);
  }
}

TEST(SoundPlacement, FallsOffSteadilyWithDistance) {
  float last = 2;
  for (float z = 0; z <= 60; z += 10) {
    float gain = SoundPlacement::Of(VillageView(), {0, 0, z}).gain;
    EXPECT_LT(gain, last) << "at z " << z;
    last = gain;
  }
}

}  // namespace
}  // namespace hg
