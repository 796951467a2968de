#pragma once
// The last step of drawing the interface: the laid-out elements painted
// into an ImGui draw list (backdrops, panels, buttons in their states,
// text with a drop shadow, countdown bars), recording what takes presses
// into the frame's UiHitMap, and the F3 overlay.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/UiArranger.h"
#include "platform/render/UiItem.h"
#include "platform/render/UiLayout.h"

struct ImDrawList;
struct ImFont;

namespace hg {

class UiHitMap;

class UiPainter {
 public:
  /// Gives the face to draw text of a pixel size with.
  using FontFor = std::function<ImFont*(float pixels)>;

  /// Paints into `dl` (which must outlive the painter) for `layout`'s
  /// screen; `hover` is the pointer in draw pixels, for highlights.
  UiPainter(ImDrawList* dl, const UiLayout& layout, UiHitMap& hits, FontFor fontFor, std::optional<Vec2> hover);

  /// The light backdrops of groups in the world, under everything else.
  void WorldBackdrops(const UiArranger::Arrangement& arranged);
  /// Every element of `items` as `arranged` places it (the two in step),
  /// with the screen groups' backdrops under the screen's own elements.
  void Elements(const std::vector<UiItem>& items, const UiArranger::Arrangement& arranged);
  /// The F3 overlay's `lines` at the bottom left, over everything.
  void Overlay(const std::vector<std::string>& lines);

 private:
  void Backdrops(const UiArranger::Arrangement& arranged, bool world);
  void Panel(const UiItem& item, const UiArranger::Box& box);
  void Button(const UiItem& item, const UiArranger::Box& box);
  void Label(const UiItem& item, const UiArranger::Box& box);

  ImDrawList* dl_;
  const UiLayout& layout_;
  UiHitMap& hits_;
  FontFor fontFor_;
  std::optional<Vec2> hover_;
  float s_;
};

}  // namespace hg
