#pragma once
// Chooses the resolution the 3D scene is drawn at: when frames keep taking
// longer than the budget the scene is drawn smaller (and stretched to the
// window), and it grows back once frames are quick again. The gap between
// the two thresholds keeps the scale from see-sawing. Pure logic: the
// window feeds it frame times.
#include <vector>

namespace hg {

class RenderScaleGovernor {
 public:
  struct Options {
    /// Frame time to stay within, milliseconds (60 frames a second).
    double budgetMs = 1000.0 / 60.0;
    /// Smallest and largest scale of each side, 0 < min <= max <= 1.
    float minScale = 0.5f, maxScale = 1.f;
    /// Frames judged together (their median); a change waits for a full window.
    int window = 30;
    /// Shrink when the median passes budget * over; grow when it is under budget * under.
    double over = 1.05, under = 0.7;
    /// Largest change of the scale at one decision.
    float step = 0.1f;
  };
  explicit RenderScaleGovernor(const Options& options);
  RenderScaleGovernor() : RenderScaleGovernor(Options{}) {}

  /// Takes the time of one frame drawn at Scale(), milliseconds >= 0;
  /// returns the scale for the next frame.
  float Observe(double frameMs);
  float Scale() const { return scale_; }

 private:
  Options options_;
  float scale_;
  std::vector<double> recent_;
};

}  // namespace hg
