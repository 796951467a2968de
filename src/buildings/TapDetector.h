#pragma once
// The tap rule of buildings and construction sites: a press whose ray hits
// the object, then a release that hits it again, with the pointer travel
// summed every frame since the press at most kMaxTravel pixels. (The offset
// from the press point is added each frame, so holding still a little away
// from it counts as travel too.)
#include <string_view>

#include "platform/scene/Math.h"

namespace hg {

class SceneObject;

class TapDetector {
 public:
  /// Summed pointer travel (pixels) above which a release is a drag, not a tap.
  static constexpr float kMaxTravel = 100.f;

  /// Call once per frame while the object reacts to touch. True in the frame
  /// a tap on `target` (which must carry `tag`) completes.
  bool Update(SceneObject& target, std::string_view tag);
  /// True when the ray through `screen` meets `target` (tagged `tag`) first,
  /// looking past trigger volumes.
  static bool Hits(SceneObject& target, std::string_view tag, Vec2 screen);

 private:
  Vec2 firstClickPosition;
  float distance = 0;
  bool firstClick = false;
};

}  // namespace hg
