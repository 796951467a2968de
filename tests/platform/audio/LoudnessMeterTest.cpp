// The loudness meter reads the broadcasters' reference signals as their
// standards list them: sine levels, both gates and the loudness range.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/LoudnessMeter.h"

namespace hg {
namespace {

// A stretch of a sine at a peak level in dBFS, on the left, the right or both.
struct Stretch {
  double seconds;
  double dbfs;  // below -200: silence
  bool left = true, right = true;
  double hz = 1000;
};

// The phase runs on from one stretch to the next, so a change of level does not also restart the
// wave, and the meter sees one continuous signal.
LoudnessMeter Measure(const std::vector<Stretch>& signal, int rate = 48000) {
  LoudnessMeter meter(rate);
  std::vector<float> block;
  double phase = 0;
  for (const Stretch& s : signal) {
    // Decibels of peak amplitude: -20 gives 0.1. Silence is made exactly 0, not merely very small.
    const double amplitude = s.dbfs < -200 ? 0 : std::pow(10.0, s.dbfs / 20);
    // Rounded, since a product such as 20.1 * 48000 may fall just below the whole number and lose
    // a frame if cut.
    const auto frames = static_cast<std::size_t>(std::lround(s.seconds * rate));
    block.resize(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
      const auto x = static_cast<float>(amplitude * std::sin(phase));
      phase += 2 * std::numbers::pi * s.hz / rate;
      block[2 * i] = s.left ? x : 0.f;
      block[2 * i + 1] = s.right ? x : 0.f;
    }
    meter.Add(block.data(), frames);
  }
  return meter;
}

struct LoudnessCase {
  const char* what;
  std::vector<Stretch> signal;
  double integrated;
  double tolerance;
  int rate = 48000;
};

TEST(LoudnessMeter, ReadsTheReferenceSignalsAtTheirLoudness) {
  // A full-scale sine in one channel has a mean square of 0.5, hence -3.01; a second channel
  // doubles the power, so -20 dBFS in both reads -20. Levels average as power: 40 s at -26 with
  // 20.1 s at -20 give -23. Counting the -36 stretches would pull -23 down to about -24.2.
  const std::vector<LoudnessCase> cases = {
      {"a full-scale 997 Hz sine in one channel", {{20, 0, true, false, 997}}, -3.01, 0.05},
      {"a 1 kHz sine at -20 dBFS in both", {{20, -20}}, -20.0, 0.05},
      {"the same at 44.1 kHz", {{20, -20}}, -20.0, 0.05, 44100},
      {"-23 dBFS between two quiet stretches under the relative gate",
       {{10, -36}, {60, -23}, {10, -36}}, -23.0, 0.1},
      {"-26, -20, -26: the quiet parts count, they are within 10 LU", {{20, -26}, {20.1, -20}, {20, -26}}, -23.0, 0.1},
      {"silence after a tone is under the absolute gate", {{20, -20}, {20, -300}}, -20.0, 0.05},
      {"a tone at -75 is under it too", {{20, -20}, {20, -75}}, -20.0, 0.05},
  };
  for (const LoudnessCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LoudnessMeter meter = Measure(c.signal, c.rate);
    // Stops here if there is no value, since reading an empty optional is undefined.
    ASSERT_TRUE(meter.Integrated().has_value());
    EXPECT_NEAR(*meter.Integrated(), c.integrated, c.tolerance);
  }
}

TEST(LoudnessMeter, SilenceAndTooShortASignalHaveNoLoudness) {
  // When no block passes the gate the result is empty, not a very low number; the range reports 0
  // instead.
  EXPECT_FALSE(Measure({{5, -300}}).Integrated().has_value());
  EXPECT_FALSE(Measure({{0.3, -20}}).Integrated().has_value()) << "shorter than one block";
  EXPECT_FALSE(Measure({{5, -80}}).MaxShortTerm().has_value());
  EXPECT_EQ(Measure({{5, -300}}).Range(), 0);
}

TEST(LoudnessMeter, TheRangeSpansTheLoudAndTheQuietParts) {
  // In the -40 and -20 case the mean is near -23, so a gate 20 LU lower keeps the quiet half; the
  // -60 stretch falls well below its gate.
  const std::vector<std::pair<std::vector<Stretch>, double>> cases = {
      {{{20, -20}, {20, -30}}, 10},
      {{{20, -20}, {20, -15}}, 5},
      {{{20, -40}, {20, -20}}, 20},
      {{{40, -20}}, 0},
      // Ten seconds of near silence is under the range's relative gate.
      {{{20, -20}, {10, -60}, {20, -25}}, 5},
  };
  for (const auto& [signal, range] : cases) {
    SCOPED_TRACE(range);
    // The tolerance is wide because some windows straddle two levels and read in between.
    EXPECT_NEAR(Measure(signal).Range(), range, 1);
  }
  // The loud part lasts 5 s, longer than the 3 s short-term window, so some window holds nothing
  // else.
  EXPECT_NEAR(*Measure({{20, -30}, {5, -14}, {20, -30}}).MaxShortTerm(), -14, 0.1);
}

}  // namespace
}  // namespace hg
