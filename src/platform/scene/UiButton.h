#pragma once
// A button of the user interface with an interactable flag; its click is
// bound at design time to an operation of a component.
#include <functional>
#include <string>

#include <optional>

#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"

namespace hg {

class UiButton : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  /// A click as a player makes it: runs the binding only when the button's
  /// object is active in the hierarchy, the button is interactable and no
  /// modal screen other than its own is open (UiModal.h).
  /// Returns whether the click took effect.
  bool Click();
  /// Binds the click to a callable (content binds by component and action name).
  void BindClick(std::function<void()> fn) { onClick_ = std::move(fn); }

  /// A button that acts while held: the interface calls Press() when a
  /// finger comes down on it and Release() when it lifts (or the press is lost),
  /// and the release clicks nothing. Both callables may be empty.
  void BindHold(std::function<void()> press, std::function<void()> release);
  bool Holdable() const { return static_cast<bool>(onPress_); }
  /// The finger came down on a holdable button: runs the press binding under
  /// the rules of Click(). Returns whether it took effect.
  bool Press();
  /// The finger lifted: runs the release binding of a press that took effect.
  void Release();

  /// Answers a tap this button refuses (greyed, or its press refused): called
  /// with the button when a tap meets it while it is not interactable.
  void BindRefused(std::function<void(UiButton&)> fn) { onRefused_ = std::move(fn); }
  /// Caption drawn on the button.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  /// The button's own fill colour while interactable (authored "colour"),
  /// for buttons that must not be taken for their neighbours; none: the
  /// interface's usual one.
  const std::optional<Colour>& Fill() const { return fill_; }

  /// The authored binding: an object path (empty: this object), a component
  /// type on it and one of its registered actions.
  struct ClickBinding {
    std::string target;
    std::string component;
    std::string action;
  };
  const ClickBinding& Binding() const { return binding_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  bool interactable_ = true;
  std::string caption_;
  std::optional<Colour> fill_;
  ClickBinding binding_;
  std::function<void()> onClick_;
  std::function<void()> onPress_, onRelease_;
  std::function<void(UiButton&)> onRefused_;
  bool pressed_ = false;
  /// Whether a tap may reach the button now; a greyed one answers its refusal.
  bool Reachable();
};

}  // namespace hg
