#pragma once
// Pins screen-space interface elements to a point of the screen's safe
// area instead of its centre: the HUD's counters to the top edge, a hint to
// the bottom. The object's own elements and those below it are placed from
// that point, their positions read as dp from it (x right, y up); the
// nearest anchor above an element wins.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hg {

class UiAnchor : public Component {
 public:
  /// -1 (left, bottom) to 1 (right, top) on each axis; (0, 0) is the centre.
  Vec2 Point() const { return point_; }
  /// The screen edge the elements belong to, for checks of the layout:
  /// "top", "bottom", "left", "right" or "" (none: a centred panel).
  const char* Edge() const;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

 private:
  Vec2 point_{0, 1};
};

}  // namespace hg
