// The window's pacing and idling, driven with exact frame times.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hg {
namespace {

TEST(FramePacer, HoldsFramesToTheRateWithoutCatchingUp) {
  struct Case {
    const char* name;
    int hz;
    double start, end;  // of the frame, seconds
    double next;
  };
  const Case cases[] = {
      {"a quick frame waits out the 60th of a second", 60, 10, 10.004, 10 + 1.0 / 60},
      {"battery saver waits out a 30th", 30, 10, 10.004, 10 + 1.0 / 30},
      {"a late frame starts the next at once", 60, 10, 10.05, 10.05},
      {"unpaced never waits", 0, 10, 10.001, 10.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.SetRate(c.hz);
    EXPECT_DOUBLE_EQ(pacer.NextStart(c.start, c.end), c.next);
  }
}

// Frames at 60 a second for `seconds` from `from`; counts those drawn.
// `inputAt` (negative: none) is one tap during the run.
int DrawnFrames(FramePacer& pacer, double from, double seconds, bool paused, double inputAt = -1) {
  int drawn = 0;
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) {
    const double t = from + i / 60.0;
    const bool input = inputAt >= 0 && std::abs(t - inputAt) < 0.5 / 60;
    drawn += pacer.Begin(t, paused, input) ? 1 : 0;
  }
  return drawn;
}

TEST(FramePacer, APausedGameSettlesThenDrawsAFewTimesASecondAndWakesOnInput) {
  FramePacer pacer;
  EXPECT_EQ(DrawnFrames(pacer, 0, 2, false), 120) << "playing: every frame is drawn";
  EXPECT_FALSE(pacer.Idle());
  // The menu opens (the game pauses): its own animation gets a second of full frames.
  EXPECT_EQ(DrawnFrames(pacer, 2, 1, true), 60);
  EXPECT_EQ(DrawnFrames(pacer, 3, 4, true), 2) << "idle: a frame every two seconds";
  EXPECT_TRUE(pacer.Idle());
  // A tap is drawn at once, and so is the second after it.
  EXPECT_EQ(DrawnFrames(pacer, 7, 1, true, 7.5), 30);
  EXPECT_FALSE(pacer.Idle());
  // That second runs out half a second in; then the next idle frame comes two seconds after the last drawn.
  EXPECT_EQ(DrawnFrames(pacer, 8, 2.5, true), 30 + 1);
  // Resuming is drawn at once.
  EXPECT_EQ(DrawnFrames(pacer, 10.5, 0.5, false), 30);
}

}  // namespace
}  // namespace hg
