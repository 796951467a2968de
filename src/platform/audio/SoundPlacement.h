#pragma once
// Where a sound in the world sits in the player's ears: louder the nearer
// it is to the camera, panned by where it falls across the screen, quieter
// the further off screen it is.
#include "platform/scene/Math.h"
#include "platform/view/ViewProjection.h"

namespace hg {

struct SoundPlacement {
  /// In [0, 1].
  float gain = 1;
  /// -1 left .. 1 right.
  float pan = 0;

  /// The placement of a sound at `world` seen through `view`. Anything as
  /// near as the ground at the screen's centre, or nearer, is at full gain;
  /// further away it falls with the distance; off screen (or behind the
  /// camera) it falls further with how far outside the view it is.
  static SoundPlacement Of(const ViewProjection& view, Vec3 world);
};

}  // namespace hg
