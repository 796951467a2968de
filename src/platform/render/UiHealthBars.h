#pragma once
// The health bars of hurt units, drawn in the world under every label: a
// dark track with the share of health left filled in, shrinking with
// distance as world labels do.
#include <vector>

#include "platform/render/UiLayer.h"
#include "platform/render/UiLayout.h"
#include "platform/view/ViewProjection.h"

struct ImDrawList;

namespace hg {

class Scene;

namespace UiHealthBars {

/// World labels (and bars) are sized for this distance from the camera;
/// nearer ones grow and farther ones shrink by its ratio, within these limits.
constexpr float kWorldTextDepth = 24, kMinWorldTextScale = 0.6f, kMaxWorldTextScale = 1.6f;

/// Draws every shown HealthBar of `scene` seen through `view` into `dl`
/// and appends each to `placed` (kind "bar").
void Draw(Scene& scene, const UiLayout& layout, const ViewProjection& view, float nearClip, ImDrawList* dl,
          std::vector<UiLayer::Placed>& placed);

}  // namespace UiHealthBars
}  // namespace hg
