#pragma once
// What the active light rig of a scene gives the renderer.
#include "platform/scene/Math.h"

namespace hg {

struct SceneLighting {
  Vec3 direction{0, -1, 0};
  Vec3 colour;   // directional colour times intensity; zero without one
  Vec3 ambient;
  Vec3 sky;
  bool hasSun = false;
};

}  // namespace hg
