#pragma once
// A scene service told of every click that takes effect on a UiButton
// (the tap sound listens here); a scene without one tells nobody.

namespace hg {

class ButtonClickObserver {
 public:
  virtual ~ButtonClickObserver() = default;
  /// After a button's binding has run (the button may be gone by then).
  virtual void ButtonClicked() = 0;
};

}  // namespace hg
