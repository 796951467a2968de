#pragma once
// The layout step of drawing the interface: from the collected elements and
// the screen (its size, safe area, density and the player's UI scale) to
// the rectangle of every element, the backdrops of groups without a panel
// and the bars of countdowns. It draws nothing and needs no window: text is
// measured through the function it is given.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/UiItem.h"
#include "platform/render/UiLayout.h"
#include "platform/render/UiRect.h"

namespace hg {

class UiArranger {
 public:
  /// Size in pixels of `text` drawn `pixels` high, in the face it is drawn with.
  using MeasureText = std::function<Vec2(float pixels, std::string_view text)>;

  /// Where one collected element goes.
  struct Box {
    UiRect rect;         // draw pixels, corners on whole pixels
    Vec2 at;             // its anchor point after fitting (a button's caption is centred on it)
    float fit = 1;       // shrink of its group to fit the safe area, in (0, 1]
    float textPixels = 0;  // labels and buttons: text size in pixels
    std::optional<UiRect> bar;  // shown countdown labels: the bar's track under the text
  };
  /// The implicit panel behind a group of two or more elements without a panel of its own.
  struct Backdrop {
    const SceneObject* group = nullptr;
    UiRect rect;  // padded around the group, draw pixels
    bool world = false;
  };
  struct Arrangement {
    std::vector<Box> boxes;  // one per collected element, in the same order
    std::vector<Backdrop> backdrops;
  };

  /// Lays out `items` on `layout`'s screen. Text is never below the
  /// readable minimum and buttons never below a fingertip (UiLayout's
  /// minimums, whatever the UI scale). The HUD (screen elements straight
  /// under a root object) shrinks towards its anchors until none of it
  /// overlaps and is moved into the safe area; a screen group too big for
  /// the safe area shrinks about its centre, and every screen group is moved
  /// into it, clear of the HUD's edge bands where it would cover the HUD.
  static Arrangement Arrange(const std::vector<UiItem>& items, const UiLayout& layout, const MeasureText& measure);

  /// Font size in pixels of authored buttons' captions at UI scale 1.
  static constexpr float kButtonFont = 20;
};

}  // namespace hg
