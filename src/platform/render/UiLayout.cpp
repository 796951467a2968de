/*
 * Turns screen size, display density, UI scale and system insets into positions and sizes in
 * pixels. The constructor settles the pixels-per-dp factor and the safe rectangle once, and the
 * placing and fitting methods work from those stored values. Results are in draw coordinates with
 * y down, so inputs given with y up are flipped on the way out.
 */
#include "platform/render/UiLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hg {
namespace {
// Android's baseline: one dp is a pixel on a 160 dpi display.
constexpr float kBaselineDpi = 160;
}  // namespace

UiLayout::UiLayout(Vec2 screen, float uiScale, float density, UiInsets safeArea) : screen_(screen), uiScale_(uiScale) {
  assert(screen.x > 0 && screen.y > 0 && "the screen needs a positive size");
  assert(uiScale > 0 && "the UI scale must be positive");
  assert(density > 0 && "the density must be positive (1 when unknown)");
  // The larger factor wins: a 2560x1440 window at density 1 gets 1440 / 720 = 2 pixels per dp.
  dpScale_ = std::max(density, std::min(screen.x, screen.y) / kReferenceShortSide);
  // Insets that would leave nothing are the system's mistake: keep at least
  // half of each axis.
  float l = std::max(0.f, safeArea.left), r = std::max(0.f, safeArea.right);
  float t = std::max(0.f, safeArea.top), b = std::max(0.f, safeArea.bottom);
  // Both insets of an axis shrink by one factor, which keeps their proportion. With 600 + 600 on a
  // 1000-pixel width, sx is 500 / 1200, so each becomes 250 and 500 remain. The 1e-6 avoids
  // dividing by zero when there are no insets.
  float sx = std::min(1.f, screen.x * 0.5f / std::max(l + r, 1e-6f));
  float sy = std::min(1.f, screen.y * 0.5f / std::max(t + b, 1e-6f));
  safe_ = {{l * sx, t * sy}, {screen.x - (l + r) * sx, screen.y - (t + b) * sy}};
}

float UiLayout::DensityOf(Vec2 window, Vec2 drawable, float dpi) {
  float d = 0;
  if (window.x > 0 && drawable.x > 0 && std::isfinite(drawable.x / window.x)) d = drawable.x / window.x;
  if (dpi > 0 && std::isfinite(dpi)) d = std::max(d, dpi / kBaselineDpi);
  return d > 0 ? d : 1;
}

float UiLayout::WorldTextScale(float depth) {
  // The 0.01 floor keeps a zero or negative depth from dividing badly. Depth 30 gives 0.8, while
  // depth 12 gives 2 and is held to 1.6.
  return std::clamp(kWorldTextDepth / std::max(depth, 0.01f), kMinWorldTextScale, kMaxWorldTextScale);
}

Vec2 UiLayout::Anchored(Vec2 anchor, Vec2 offset) const {
  Vec2 c = safe_.Centre();
  float hx = safe_.size.x * 0.5f, hy = safe_.size.y * 0.5f;
  float s = SizeScale();
  return {c.x + anchor.x * hx + offset.x * s, c.y - anchor.y * hy - offset.y * s};
}

std::optional<Vec2> UiLayout::WorldSpace(const ViewProjection& view, Vec3 world, float nearClip, float margin) const {
  Vec3 s = view.WorldToScreen(world);
  if (!(s.z >= nearClip)) return std::nullopt;  // also refuses NaN
  if (s.x < -margin || s.x > screen_.x + margin || s.y < -margin || s.y > screen_.y + margin) return std::nullopt;
  return Vec2{s.x, screen_.y - s.y};
}

float UiLayout::FitScale(Vec2 size, float margin) const {
  float m = 2 * Dp(margin);
  float fx = size.x > 0 ? (safe_.size.x - m) / size.x : 1;
  float fy = size.y > 0 ? (safe_.size.y - m) / size.y : 1;
  // The 0.05 floor keeps the factor positive even when the margins use up the whole safe area.
  return std::clamp(std::min(fx, fy), 0.05f, 1.f);
}

UiRect UiLayout::KeepInside(UiRect r, float margin) const {
  float m = Dp(margin);
  auto axis = [](float lo, float size, float areaLo, float areaSize, float m) {
    // Oversize blocks must leave here, because the clamp below would get a lower bound above its
    // upper one, which std::clamp does not allow.
    if (size > areaSize - 2 * m) return areaLo + (areaSize - size) * 0.5f;
    return std::clamp(lo, areaLo + m, areaLo + areaSize - m - size);
  };
  r.min = {axis(r.min.x, r.size.x, safe_.min.x, safe_.size.x, m), axis(r.min.y, r.size.y, safe_.min.y, safe_.size.y, m)};
  return r;
}

}  // namespace hg
