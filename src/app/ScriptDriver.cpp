/*
 * Supplies the default resize for hosts without a window: the main camera's viewport changes, or a
 * warning is logged.
 */
#include "app/ScriptDriver.h"

#include "platform/scene/Log.h"
#include "platform/view/ViewCamera.h"

namespace hg {

void ScriptDriver::Resize(Vec2 size) {
  if (ViewCamera* camera = ViewCamera::Main(ScriptScene())) {
    camera->SetViewport(size);
  } else {
    Log::Warning("resize: the scene has no camera");
  }
}

}  // namespace hg
