/*
 * Filters stereo samples as they arrive and keeps one energy sum per finished 100 ms step, so the
 * history's size does not depend on the sample rate. Add fills that list; the queries rebuild
 * their windows from it on each call and change nothing, so they can be asked between any two
 * Adds. Windows slides over the steps, and the integrated and range figures pass its result
 * through Gated.
 */
#include "platform/audio/LoudnessMeter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace hg {
namespace {

constexpr double kAbsoluteGate = -70;
constexpr double kIntegratedRelativeGate = -10;
constexpr double kRangeRelativeGate = -20;
constexpr std::size_t kBlockSteps = 4;         // 400 ms
constexpr std::size_t kShortTermSteps = 30;    // 3 s

// Needs a mean square above 0, as zero gives minus infinity; a mean square of 1 reads -0.691.
double Lufs(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// Interpolates between neighbours of an ascending list that must not be empty, or size() - 1
// wraps. With 5 values and p 0.95, `at` is 3.8, so the result lies 80% of the way from the fourth
// to the fifth.
double Percentile(const std::vector<double>& sorted, double p) {
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto low = static_cast<std::size_t>(std::floor(at));
  const std::size_t high = std::min(sorted.size() - 1, low + 1);
  return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

// Windows above the absolute gate and then above `relative` LU under their mean.
std::vector<double> Gated(const std::vector<double>& windows, double relative) {
  std::vector<double> loud;
  for (double z : windows) {
    if (z > 0 && Lufs(z) > kAbsoluteGate) loud.push_back(z);
  }
  if (loud.empty()) return loud;
  double sum = 0;
  for (double z : loud) sum += z;
  // The mean is of energies, not of LUFS values, so loud windows dominate it: windows at -20 and
  // -40 LUFS average about -23, and a relative gate of -10 then drops the quieter one.
  const double gate = Lufs(sum / static_cast<double>(loud.size())) + relative;
  std::erase_if(loud, [&](double z) { return Lufs(z) <= gate; });
  return loud;
}

}  // namespace

LoudnessMeter::LoudnessMeter(int sampleRate) {
  assert(sampleRate > 0 && "LoudnessMeter needs a positive sample rate");
  const double fs = sampleRate;
  // The K-weighting's two stages, made for any rate from their analogue
  // prototypes; at 48 kHz they are the coefficients the standard lists.
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / fs);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    shelf_ = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
              2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / fs);
    const double a0 = 1 + k / q + k * k;
    lowCut_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  // At least 1, since a step of 0 frames would never complete and Windows divides by it.
  stepFrames_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(fs / 10)));
}

void LoudnessMeter::Add(const float* stereo, std::size_t frames) {
  auto filter = [](const Biquad& f, State& s, double x) {
    const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
  };
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      // The state lasts between calls, so how the stream is cut into Adds makes no difference.
      const double y = filter(lowCut_, state_[c][1], filter(shelf_, state_[c][0], stereo[2 * i + c]));
      stepEnergy_ += y * y;
    }
    if (++inStep_ == stepFrames_) {
      steps_.push_back(stepEnergy_);
      stepEnergy_ = 0;
      inStep_ = 0;
    }
  }
}

std::vector<double> LoudnessMeter::Windows(std::size_t steps) const {
  std::vector<double> out;
  if (steps_.size() < steps) return out;
  double sum = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    sum += steps_[i];
    if (i >= steps) sum -= steps_[i - steps];
    // The running subtraction can leave a tiny negative remainder, hence the floor at 0. The
    // divisor counts frames, not samples, so the two channels' mean squares add.
    if (i + 1 >= steps) out.push_back(std::max(0.0, sum) / static_cast<double>(steps * stepFrames_));
  }
  return out;
}

std::optional<double> LoudnessMeter::Integrated() const {
  const std::vector<double> gated = Gated(Windows(kBlockSteps), kIntegratedRelativeGate);
  if (gated.empty()) return std::nullopt;
  double sum = 0;
  for (double z : gated) sum += z;
  return Lufs(sum / static_cast<double>(gated.size()));
}

double LoudnessMeter::Range() const {
  std::vector<double> gated = Gated(Windows(kShortTermSteps), kRangeRelativeGate);
  if (gated.size() < 2) return 0;
  for (double& z : gated) z = Lufs(z);
  std::sort(gated.begin(), gated.end());
  return Percentile(gated, 0.95) - Percentile(gated, 0.10);
}

std::optional<double> LoudnessMeter::MaxShortTerm() const {
  const std::vector<double> windows = Windows(kShortTermSteps);
  // Starting at 0 also covers a stream under 3 s, which has no windows.
  double loudest = 0;
  for (double z : windows) loudest = std::max(loudest, z);
  if (loudest <= 0 || Lufs(loudest) <= kAbsoluteGate) return std::nullopt;
  return Lufs(loudest);
}

double LoudnessMeter::Seconds() const { return static_cast<double>(steps_.size()) / 10; }

}  // namespace hg
