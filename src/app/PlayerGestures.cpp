/*
 * Turns a scene object into pointer events a driver can replay, and filters out buttons that
 * cannot be pressed.
 */
#include "app/PlayerGestures.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"
#include "platform/view/ViewCamera.h"

namespace hg {

TapOutcome TapObject(ScriptDriver& driver, SceneObject& object) {
  ViewCamera* camera = ViewCamera::Main(driver.ScriptScene());
  if (!camera) return TapOutcome::NoCamera;
  // Must come before the projection below, since the host may change the camera here.
  driver.PrepareTap(*camera);
  Vec3 world = object.Node().Position();
  if (!camera->IsOnScreen(world)) return TapOutcome::OffScreen;
  Vec3 p = camera->WorldToScreenPoint(world);
  driver.PointerPress({p.x, p.y});
  // This frame lets the scene see the press before the release is queued.
  if (!driver.ScriptFrame()) return TapOutcome::RunEnded;
  driver.PointerRelease({p.x, p.y});
  return driver.ScriptFrame() ? TapOutcome::Tapped : TapOutcome::RunEnded;
}

UiButton* PressableButton(SceneObject* object) {
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  UiButton* button = object->GetComponent<UiButton>();
  return button && button->Interactable() ? button : nullptr;
}

}  // namespace hg
