#pragma once
// The first step of drawing the interface: every active TextLabel,
// UiButton and UiPanel of the scene that the open modal does not cover,
// with its anchor resolved to a draw position (UiPanel.h tells how screen
// and world elements are placed), in the order they are painted.
#include <optional>
#include <vector>

#include "platform/render/UiItem.h"
#include "platform/render/UiLayout.h"
#include "platform/view/ViewProjection.h"

namespace hg {

class Scene;

class UiCollector {
 public:
  /// The scene's interface elements on `layout`'s screen: far world ones
  /// first, nearer ones after them, the screen's own last; within one
  /// anchor panels, buttons, then labels, each in creation order. World
  /// elements need `view` (its viewport the screen) and are left out
  /// without it, behind the camera, nearer than `nearClip` or far off screen.
  static std::vector<UiItem> Collect(Scene& scene, const UiLayout& layout, const std::optional<ViewProjection>& view,
                                     float nearClip);
};

}  // namespace hg
