#pragma once
// A button of the user interface with an interactable flag; its click is
// bound at design time to an operation of a component.
#include <functional>
#include <string>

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
  /// Caption drawn on the button.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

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
  ClickBinding binding_;
  std::function<void()> onClick_;
};

}  // namespace hg
