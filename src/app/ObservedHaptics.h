#pragma once
// The scene's haptics: each request goes on to the device in use (the
// recorder headless, the window's device) and is told to a listener (the
// run's journal). The device can be swapped before the first frame.
#include <functional>
#include <memory>

#include "platform/scene/Haptics.h"

namespace hg {

class ObservedHaptics final : public Haptics {
 public:
  /// `device` must not be null.
  explicit ObservedHaptics(std::shared_ptr<Haptics> device) : device_(std::move(device)) {}
  /// Requests from now on go to `device` (not null).
  void SetDevice(std::shared_ptr<Haptics> device) { device_ = std::move(device); }
  /// Called after the device with every request; one listener (empty: none).
  void SetListener(std::function<void(HapticKind)> listener) { listener_ = std::move(listener); }

  void Initialise() override { device_->Initialise(); }
  void ShortPulse() override {
    device_->ShortPulse();
    if (listener_) listener_(HapticKind::ShortPulse);
  }
  void Standard() override {
    device_->Standard();
    if (listener_) listener_(HapticKind::Standard);
  }
  void Light() override {
    device_->Light();
    if (listener_) listener_(HapticKind::Light);
  }

 private:
  std::shared_ptr<Haptics> device_;
  std::function<void(HapticKind)> listener_;
};

}  // namespace hg
