#include "platform/scene/UiButton.h"

#include "platform/scene/ButtonClickObserver.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiModal.h"

namespace hg {

bool UiButton::Click() {
  if (!Alive() || !Object().ActiveInHierarchy() || !interactable_ || !onClick_) return false;
  // Behind an open menu the rest of the interface does not react.
  if (UiModal::Blocks(Object())) return false;
  // The binding may destroy this button; the scene outlives it.
  Scene& scene = GetScene();
  onClick_();
  if (auto* observer = scene.GetService<ButtonClickObserver>()) observer->ButtonClicked();
  return true;
}

void UiButton::VisitFields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("caption", caption_);
  v.Field("clickTarget", binding_.target);
  v.Field("clickComponent", binding_.component);
  v.Field("clickAction", binding_.action);
}

}  // namespace hg
