/*
 * Gives drivers their default resize and button hold, built on the camera, the button and the
 * driver's own frames and clock.
 */
#include "app/ScriptDriver.h"

#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/UiButton.h"
#include "platform/view/ViewCamera.h"

namespace hg {

void ScriptDriver::Resize(Vec2 size) {
  if (ViewCamera* camera = ViewCamera::Main(ScriptScene())) {
    camera->SetViewport(size);
  } else {
    Log::Warning("resize: the scene has no camera");
  }
}

bool ScriptDriver::HoldButton(UiButton& button, double seconds) {
  // Held through a Ref because the frames below may destroy the button; it is tested again before
  // the release.
  Ref<UiButton> held(button);
  if (held->Holdable()) held->Press();
  const double until = ScriptTime() + seconds;
  while (ScriptTime() + 1e-9 < until) {
    if (!ScriptFrame()) return false;
  }
  if (!held) return true;
  // Asked again after the frames, since the answer may have changed while they ran.
  if (held->Holdable()) {
    held->Release();
  } else {
    held->Click();
  }
  return true;
}

}  // namespace hg
