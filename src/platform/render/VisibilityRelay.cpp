/*
 * Forwards social-client calls to the wrapped client, or without one reports itself initialised at
 * once, and calls the stored visibility callback when the shown state changes.
 */
#include "platform/render/VisibilityRelay.h"

namespace hg {

bool VisibilityRelay::IsInitialised() const { return inner_ ? inner_->IsInitialised() : initialised_; }

void VisibilityRelay::Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) {
  // Copied before the parameter is moved into the inner client below, so that SetVisible has its
  // own callback.
  onVisibility_ = onVisibility;
  if (inner_) {
    inner_->Initialise(std::move(onInitialised), std::move(onVisibility));
    return;
  }
  initialised_ = true;
  if (onInitialised) onInitialised();
}

void VisibilityRelay::ActivateApp() {
  if (inner_) inner_->ActivateApp();
}

void VisibilityRelay::LogAppEvent(const std::string& name, const EventParams& params) {
  if (inner_) inner_->LogAppEvent(name, params);
}

void VisibilityRelay::SetVisible(bool shown) {
  if (shown == visible_) return;
  // Updated even with no callback set, so a change before initialisation is remembered but not
  // reported later.
  visible_ = shown;
  if (onVisibility_) onVisibility_(shown);
}

}  // namespace hg
