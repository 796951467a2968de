#include "platform/render/UiLayout.h"

#include <algorithm>
#include <cassert>

namespace hg {

UiLayout::UiLayout(Vec2 screen, float uiScale)
    : screen_(screen),
      uiScale_(uiScale),
      layoutScale_(std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y)) {
  assert(screen.x > 0 && screen.y > 0 && "the screen needs a positive size");
  assert(uiScale > 0 && "the UI scale must be positive");
}

Vec2 UiLayout::ScreenSpace(Vec2 fromCentre) const {
  return {screen_.x * 0.5f + fromCentre.x * layoutScale_, screen_.y * 0.5f - fromCentre.y * layoutScale_};
}

std::optional<Vec2> UiLayout::WorldSpace(const ViewProjection& view, Vec3 world, float nearClip, float margin) const {
  Vec3 s = view.WorldToScreen(world);
  if (!(s.z >= nearClip)) return std::nullopt;  // also refuses NaN
  if (s.x < -margin || s.x > screen_.x + margin || s.y < -margin || s.y > screen_.y + margin) return std::nullopt;
  return Vec2{s.x, screen_.y - s.y};
}

}  // namespace hg
