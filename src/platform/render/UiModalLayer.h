#pragma once
// Draws the open modal screen (UiModal.h) over the rest of the interface:
// a veil over the whole screen that takes every press, and the shown page
// as a column of rows (a title, wrapped text, full-width buttons, rows of a
// "−" button, a value and a "+" button, and rows of two buttons), centred in
// the safe area. Sizes are in the layout's dp (UiLayout.h) times the
// player's UI scale; controls are 72 dp tall, never below the 48 dp a finger
// needs however small the UI scale, and text is at least 14 dp. A page too
// tall for a landscape screen flows into two columns.
#include <functional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/render/UiLayer.h"

struct ImFont;
struct ImDrawList;

namespace hg {

class Scene;
class UiHitMap;
class UiLayout;

class UiModalLayer {
 public:
  /// Pixels per dp on `layout`'s screen.
  static float DpOf(const UiLayout& layout);
  /// Draws `scene`'s open modal, if any, into `dl` and records its veil and
  /// buttons in `hits` (after everything else, so they are on top), and
  /// what it drew into `placed` (may be null) as the layout dump lists it.
  /// `fontFor` gives the face to draw text of a pixel size with.
  static void Draw(Scene& scene, const UiLayout& layout, const Vec2* hover, UiHitMap& hits, ImDrawList* dl,
                   const std::function<ImFont*(float)>& fontFor, std::vector<UiLayer::Placed>* placed = nullptr);
};

}  // namespace hg
