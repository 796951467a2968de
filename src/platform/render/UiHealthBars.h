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

/// Bars shrink with distance as world labels do (UiLayout::WorldTextScale).
constexpr float kWorldTextDepth = UiLayout::kWorldTextDepth, kMinWorldTextScale = UiLayout::kMinWorldTextScale,
                kMaxWorldTextScale = UiLayout::kMaxWorldTextScale;

/// Draws every shown HealthBar of `scene` seen through `view` into `dl`
/// and appends each to `placed` (kind "bar").
void Draw(Scene& scene, const UiLayout& layout, const ViewProjection& view, float nearClip, ImDrawList* dl,
          std::vector<UiLayer::Placed>& placed);

}  // namespace UiHealthBars
}  // namespace hg
