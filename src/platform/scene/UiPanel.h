#pragma once
// A panel of the user interface: a rounded backdrop behind the labels and
// buttons below it. A press inside an open panel belongs to the interface
// and never reaches the world.
//
// Placement of interface elements (TextLabel, UiButton, UiPanel), as the
// window host draws them:
// - Screen space (the default): the node's x and y are dp (y up) from the
//   screen centre, or from the point of the safe area a UiAnchor on it or
//   above it names (see UiAnchor.h and UiLayout.h); the host scales dp with
//   the display's density and the short side of the screen.
// - World space: a TextLabel with worldSpace set, or a UiPanel with
//   worldSpace set, anchors at its object's world position projected
//   through the main camera. Elements below a world-space anchor are placed
//   in pixels from that anchor: their position in the anchor's local space,
//   x right and y up.
#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hg {

class UiPanel : public Component {
 public:
  /// Size in pixels at UI scale 1, centred on the panel's position.
  Vec2 Size() const { return size_; }
  Colour GetColour() const { return colour_; }
  /// True when the panel follows its object in the world (see above).
  bool WorldSpace() const { return worldSpace_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  Vec2 size_{240, 140};
  Colour colour_{0.1f, 0.09f, 0.08f, 0.82f};
  bool worldSpace_ = false;
};

}  // namespace hg
