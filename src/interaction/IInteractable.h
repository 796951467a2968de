#pragma once
// Something the player can be allowed or forbidden to touch.
namespace hg {

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  /// Whether it reacts to the player now.
  virtual bool Interactive() const = 0;
  virtual void SetInteractive(bool value) = 0;
};

}  // namespace hg
