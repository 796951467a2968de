#include "app/FramePacer.h"

#include <algorithm>

namespace hg {

bool FramePacer::Begin(double now, bool paused, bool activity) {
  // Pausing is itself a change the menu animates.
  if (activity || paused != wasPaused_) lastActivity_ = now;
  wasPaused_ = paused;
  idle_ = paused && now - lastActivity_ >= kSettleSeconds;
  const bool draw = !idle_ || now - lastDrawn_ >= 1 / kIdleHz - 1e-6;
  if (draw) lastDrawn_ = now;
  return draw;
}

double FramePacer::NextStart(double start, double now) const {
  if (hz_ <= 0) return now;
  // A frame that ran late starts the next one at once, without a burst to catch up.
  return std::max(now, start + 1.0 / hz_);
}

}  // namespace hg
