#include "platform/audio/SoundPlacement.h"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {
// Never pan hard to one ear: a sound at the screen's edge is still heard by both.
constexpr float kPanWidth = 0.8f;
// How far the camera hears when it looks at no ground (world units).
constexpr float kFallbackFocus = 20;
}  // namespace

SoundPlacement SoundPlacement::Of(const ViewProjection& view, Vec3 world) {
  const Vec2 size = view.Viewport();
  const Ray centre = view.ScreenToRay(size * 0.5f);
  float focus = kFallbackFocus;
  if (centre.direction.y < -1e-4f) focus = std::max(1.f, -centre.origin.y / centre.direction.y);
  const float distance = Vec3::Distance(centre.origin, world);
  SoundPlacement p;
  p.gain = distance > focus ? focus / distance : 1.f;

  const Vec3 screen = view.WorldToScreen(world);
  if (screen.z <= 0) {
    // Behind the camera: the screen position is mirrored and means nothing.
    p.pan = 0;
    p.gain *= 0.25f;
    return p;
  }
  const float nx = screen.x / size.x * 2 - 1, ny = screen.y / size.y * 2 - 1;
  p.pan = std::clamp(nx, -1.f, 1.f) * kPanWidth;
  const float outside = std::max({0.f, std::abs(nx) - 1, std::abs(ny) - 1});
  p.gain /= 1 + 2 * outside;
  p.gain = std::clamp(p.gain, 0.f, 1.f);
  return p;
}

}  // namespace hg
