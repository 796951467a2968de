#pragma once
// Which presses belong to the interface, and which releases click a button.
// The interface records the rectangles it drew each frame; a press is
// tested against the last finished frame (what the player saw), so the
// host can mark it taken by the interface before the game sees it. A
// button clicks when a press that began on it ends on it.
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/UiButton.h"
#include "platform/render/UiRect.h"

namespace hg {

class UiHitMap {
 public:
  /// Starts recording the rectangles of a new frame.
  void BeginFrame();
  /// A panel or other surface that takes presses without being a button.
  void AddSurface(UiRect r);
  /// A button as drawn this frame (later ones are on top).
  void AddButton(UiRect r, UiButton& button);
  /// The frame's rectangles replace the previous frame's for hit tests.
  void EndFrame();

  /// A press at draw position `p`; true when it lands on the interface.
  bool Press(Vec2 p);
  /// The release of the current press at `p`: the button it clicks (the
  /// press began on it and it is still under the pointer), else nullptr.
  /// A holdable button (UiButton::BindHold) is pressed by Press() and let
  /// go here, and clicks nothing.
  UiButton* Release(Vec2 p);
  /// Forgets the current press without clicking (the window lost the pointer).
  void CancelPress();
  /// The button under `p` in the last finished frame, or nullptr.
  UiButton* ButtonAt(Vec2 p) const;
  /// The button the current press began on, while it is held.
  UiButton* PressedButton() const { return pressed_.Get(); }
  /// Where `button` was drawn in the last finished frame.
  const UiRect* RectOf(const UiButton& button) const;

 private:
  struct Entry {
    UiRect rect;
    Ref<UiButton> button;  // empty for surfaces
  };
  std::vector<Entry> building_;
  std::vector<Entry> shown_;
  Ref<UiButton> pressed_;
};

}  // namespace hg
