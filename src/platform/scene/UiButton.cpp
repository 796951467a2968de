#include "platform/scene/UiButton.h"

#include "platform/scene/ButtonClickObserver.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiModal.h"

namespace hg {

bool UiButton::Reachable() {
  if (!Alive() || !Object().ActiveInHierarchy()) return false;
  // Behind an open menu the rest of the interface does not react.
  if (UiModal::Blocks(Object())) return false;
  if (!interactable_) {
    if (onRefused_) onRefused_(*this);
    return false;
  }
  return true;
}

void UiButton::BindHold(std::function<void()> press, std::function<void()> release) {
  onPress_ = std::move(press);
  onRelease_ = std::move(release);
}

bool UiButton::Press() {
  if (!onPress_ || !Reachable()) return false;
  pressed_ = true;
  onPress_();
  return true;
}

void UiButton::Release() {
  if (!pressed_) return;
  pressed_ = false;
  if (onRelease_) onRelease_();
}

bool UiButton::Click() {
  if (!onClick_ || !Reachable()) return false;
  // The binding may destroy this button; the scene outlives it.
  Scene& scene = GetScene();
  onClick_();
  if (auto* observer = scene.GetService<ButtonClickObserver>()) observer->ButtonClicked();
  return true;
}

void UiButton::VisitFields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("caption", caption_);
  // No colour authored reads as a negative red: the interface's usual fill.
  Vec3 rgb = fill_ ? Vec3{fill_->r, fill_->g, fill_->b} : Vec3{-1, -1, -1};
  v.Field("colour", rgb);
  if (rgb.x >= 0) {
    fill_ = Colour{rgb.x, rgb.y, rgb.z, 1};
  } else {
    fill_.reset();
  }
  v.Field("clickTarget", binding_.target);
  v.Field("clickComponent", binding_.component);
  v.Field("clickAction", binding_.action);
}

}  // namespace hg
