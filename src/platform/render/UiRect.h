#pragma once
// A rectangle of the interface in draw coordinates.
#include "platform/scene/Math.h"

namespace hg {

struct UiRect {
  /// Draw coordinates: top-left corner and size, y down.
  Vec2 min, size;
  Vec2 Max() const { return min + size; }
  Vec2 Centre() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
  /// True when the two rectangles share some area (touching edges do not count).
  bool Overlaps(const UiRect& o) const {
    return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
           o.min.y < min.y + size.y;
  }
  /// True when `o` lies wholly inside this rectangle.
  bool Encloses(const UiRect& o) const {
    return o.min.x >= min.x && o.min.y >= min.y && o.min.x + o.size.x <= min.x + size.x &&
           o.min.y + o.size.y <= min.y + size.y;
  }
};

}  // namespace hg
