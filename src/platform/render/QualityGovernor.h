#pragma once
// Chooses what each frame is drawn with from how long frames take. At a
// fixed quality level only the picture's scale moves, within the level's
// bound; at Auto the detail that costs most goes first (the shadow
// filter's four lookups, then half the shadow map's side), then the scale,
// and they come back in the opposite order once frames are quick. Pure
// logic: the window feeds it frame times.
#include <vector>

#include "platform/render/RenderQuality.h"
#include "platform/render/RenderScaleGovernor.h"

namespace hg {

class QualityGovernor {
 public:
  /// `options` as the scale governor takes them (budget, the frames judged
  /// together, the thresholds); their maxScale is lowered to the level's.
  QualityGovernor(QualityLevel level, const RenderScaleGovernor::Options& options);
  explicit QualityGovernor(QualityLevel level) : QualityGovernor(level, RenderScaleGovernor::Options{}) {}

  /// Takes the time of one frame drawn with Current(), milliseconds >= 0;
  /// returns what the next frame is drawn with.
  RenderQuality Observe(double frameMs);
  RenderQuality Current() const;
  QualityLevel Level() const { return level_; }

 private:
  QualityLevel level_;
  RenderScaleGovernor::Options options_;
  RenderScaleGovernor scale_;  // judges one median at a time
  int shadowStep_ = 0;         // Auto only: 0 full shadows, 1 one lookup, 2 and half the map
  std::vector<double> recent_;
};

}  // namespace hg
