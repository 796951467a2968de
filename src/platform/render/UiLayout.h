#pragma once
// Where interface elements land on the screen. The interface is authored
// for a reference screen of 1280 x 720 pixels; on other sizes positions and
// sizes scale by the smaller of the two ratios, so the whole layout stays
// visible, and text and buttons scale further by the player's UI scale.
// Draw coordinates have (0, 0) at the top-left, y down (as the UI toolkit
// draws); pointer coordinates have (0, 0) at the bottom-left, y up.
#include <optional>

#include "platform/core/Math.h"
#include "platform/view/ViewProjection.h"

namespace hg {

class UiLayout {
 public:
  static constexpr Vec2 kReferenceSize{1280, 720};

  /// `screen` is the drawable size in pixels (> 0); `uiScale` the player's factor (> 0).
  UiLayout(Vec2 screen, float uiScale);

  /// Scale of authored positions: min(width / 1280, height / 720).
  float LayoutScale() const { return layoutScale_; }
  /// Scale of text and widget sizes: LayoutScale() times the UI scale.
  float SizeScale() const { return layoutScale_ * uiScale_; }
  Vec2 Screen() const { return screen_; }

  /// Draw position of a screen-space element authored at `fromCentre`
  /// (pixels from the centre of the reference screen, y up).
  Vec2 ScreenSpace(Vec2 fromCentre) const;
  /// Draw position of a world point seen through `view` (whose viewport must
  /// be this layout's screen), or nothing when it is behind the camera,
  /// nearer than its near plane or more than `margin` pixels off screen.
  std::optional<Vec2> WorldSpace(const ViewProjection& view, Vec3 world, float nearClip, float margin = 64) const;
  /// Offset in draw pixels of an element `local` pixels (x right, y up) from its anchor.
  Vec2 Offset(Vec2 local) const { return {local.x * SizeScale(), -local.y * SizeScale()}; }

  /// Pointer position (y up) to draw position (y down), and back.
  Vec2 PointerToDraw(Vec2 pointer) const { return {pointer.x, screen_.y - pointer.y}; }
  Vec2 DrawToPointer(Vec2 draw) const { return {draw.x, screen_.y - draw.y}; }

 private:
  Vec2 screen_;
  float uiScale_;
  float layoutScale_;
};

}  // namespace hg
