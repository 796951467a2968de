#pragma once
// How loud the mix sounds, as broadcasters and app stores measure it
// (EBU R128): each channel K-weighted (a high shelf for the ear's presence
// and a low cut), mean square over 400 ms blocks every 100 ms, gated
// absolutely at -70 LUFS and relatively 10 LU under the ungated mean; the
// loudness range from 3 s windows between their 10th and 95th percentiles.
#include <cstddef>
#include <optional>
#include <vector>

namespace hg {

class LoudnessMeter {
 public:
  /// `sampleRate` in Hz, > 0; the filters are made for it.
  explicit LoudnessMeter(int sampleRate);

  /// Adds `frames` interleaved stereo frames (left, right), full scale 1.
  void Add(const float* stereo, std::size_t frames);

  /// Integrated loudness in LUFS over everything added; none when no
  /// 400 ms block rises above the absolute gate (silence, or under 0.4 s).
  std::optional<double> Integrated() const;
  /// Loudness range in LU; 0 when fewer than two 3 s windows pass the gates.
  double Range() const;
  /// The loudest 3 s window in LUFS; none as for Integrated.
  std::optional<double> MaxShortTerm() const;
  /// Seconds counted in whole 100 ms steps.
  double Seconds() const;

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
  };
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  /// The mean squares of each window of `steps` 100 ms steps, one per step.
  std::vector<double> Windows(std::size_t steps) const;

  Biquad shelf_{}, lowCut_{};
  State state_[2][2];  // [channel][stage]
  std::size_t stepFrames_;
  std::size_t inStep_ = 0;
  double stepEnergy_ = 0;
  std::vector<double> steps_;  // energy summed over both channels, per 100 ms
};

}  // namespace hg
