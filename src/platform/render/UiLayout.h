#pragma once
// Where interface elements land on the screen, for any shape of screen from
// a tall phone held upright to a wide desktop window.
//
// Sizes are in density-independent units (dp). One dp is DpScale() drawable
// pixels: the display's density (pixels per 1/160 inch, or the drawable to
// window ratio of a high-density window), but never less than the short
// side over 720, so a 720-pixel-high desktop window and a phone held
// upright both give the interface 720 dp across their short side at least.
// The player's UI scale (Ctrl+ / Ctrl-) multiplies text and widget sizes.
//
// Screen-space elements are placed from an anchor point of the safe area
// (the screen less the insets a notch or a rounded corner takes): the
// anchor runs from -1 (left, bottom) to 1 (right, top), (0, 0) is the
// centre, and the element's offset from it is in dp at UI scale 1 (x right,
// y up), scaled by SizeScale().
//
// Draw coordinates have (0, 0) at the top-left, y down (as the UI toolkit
// draws); pointer coordinates have (0, 0) at the bottom-left, y up.
#include <optional>

#include "platform/scene/Math.h"
#include "platform/render/UiRect.h"
#include "platform/view/ViewProjection.h"

namespace hg {

/// Pixels the system keeps for itself along each edge of the screen.
struct UiInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
};

class UiLayout {
 public:
  /// The short side, in dp, that the interface is authored for.
  static constexpr float kReferenceShortSide = 720;
  /// Smallest short side of anything the player taps, in dp.
  static constexpr float kMinTapSize = 48;
  /// Smallest size of body text and of labels in the world, in dp.
  static constexpr float kMinBodyText = 14, kMinWorldText = 12;
  /// World labels (and bars) are sized for this distance from the camera;
  /// nearer ones grow and farther ones shrink by its ratio, within these limits.
  static constexpr float kWorldTextDepth = 24, kMinWorldTextScale = 0.6f, kMaxWorldTextScale = 1.6f;
  /// The size factor of world text `depth` units from the camera.
  static float WorldTextScale(float depth);

  /// `screen` is the drawable size in pixels (> 0); `uiScale` the player's
  /// factor (> 0); `density` the display's pixels per dp (> 0, 1 when
  /// unknown); `safeArea` the system's insets in pixels (negative ones count as 0).
  UiLayout(Vec2 screen, float uiScale, float density = 1, UiInsets safeArea = {});

  /// The display's pixels per dp from what the window system reports:
  /// the drawable to window size ratio, or `dpi` / 160 when that is larger;
  /// 1 when neither is known (zero or non-finite).
  static float DensityOf(Vec2 window, Vec2 drawable, float dpi);

  /// Pixels per dp: max(density, short side / 720).
  float DpScale() const { return dpScale_; }
  /// `dp` in pixels, without the player's UI scale.
  float Dp(float dp) const { return dp * dpScale_; }
  /// Pixels per authored unit of text and widget sizes: DpScale() times the UI scale.
  float SizeScale() const { return dpScale_ * uiScale_; }
  float UiScale() const { return uiScale_; }
  Vec2 Screen() const { return screen_; }
  bool Portrait() const { return screen_.y > screen_.x; }
  /// The screen less the system's insets (draw coordinates, never empty).
  UiRect SafeArea() const { return safe_; }

  /// Draw position of an element at `offset` (dp at UI scale 1, x right,
  /// y up) from `anchor` (-1..1 on each axis over the safe area, y up).
  Vec2 Anchored(Vec2 anchor, Vec2 offset) const;
  /// Draw position of an element authored at `fromCentre` from the centre.
  Vec2 ScreenSpace(Vec2 fromCentre) const { return Anchored({0, 0}, fromCentre); }
  /// Draw position of a world point seen through `view` (whose viewport must
  /// be this layout's screen), or nothing when it is behind the camera,
  /// nearer than its near plane or more than `margin` pixels off screen.
  std::optional<Vec2> WorldSpace(const ViewProjection& view, Vec3 world, float nearClip, float margin = 64) const;
  /// Offset in draw pixels of an element `local` units (x right, y up) from its anchor.
  Vec2 Offset(Vec2 local) const { return {local.x * SizeScale(), -local.y * SizeScale()}; }

  /// Factor in (0, 1] by which a block of `size` pixels must shrink to fit
  /// the safe area with `margin` dp to spare on every side.
  float FitScale(Vec2 size, float margin) const;
  /// `r` moved (not resized) the least so it lies in the safe area with
  /// `margin` dp to spare; centred on an axis where it cannot fit.
  UiRect KeepInside(UiRect r, float margin) const;

  /// Pointer position (y up) to draw position (y down), and back.
  Vec2 PointerToDraw(Vec2 pointer) const { return {pointer.x, screen_.y - pointer.y}; }
  Vec2 DrawToPointer(Vec2 draw) const { return {draw.x, screen_.y - draw.y}; }

 private:
  Vec2 screen_;
  float uiScale_;
  float dpScale_;
  UiRect safe_;
};

}  // namespace hg
