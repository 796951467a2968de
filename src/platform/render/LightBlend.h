#pragma once
// Dusk and dawn as the player sees them: when the scene's light rig changes
// (the day's lights switched off, the night's on) the drawn light moves to
// the new one over about a second instead of cutting. Only the picture
// blends; the game's day and night keep their own timing.
#include "platform/render/SceneLighting.h"

namespace hg {

class LightBlend {
 public:
  /// Seconds a change of light takes to blend in.
  static constexpr double kSeconds = 1.0;

  /// The light to draw at `now` (seconds, never decreasing) when the rig
  /// gives `target`: the target itself at first and once a blend is over;
  /// a change of target starts a new blend from what was drawn last.
  SceneLighting Update(const SceneLighting& target, double now);
  /// True while a blend is under way (as of the last Update).
  bool Blending() const { return blending_; }

 private:
  bool started_ = false, blending_ = false;
  SceneLighting target_, from_, drawn_;
  double since_ = 0;
};

}  // namespace hg
