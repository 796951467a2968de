#pragma once
// Keeps a world-space label facing the way the main camera looks.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {

class BilldboardComponent : public Component {
 public:
  void Start() override;
  /// Turns the node so its forward is the camera's forward (world up as up hint).
  void Update() override;

 private:
  void LookAtCamera();

  Ref<SceneObject> cam;  // the main camera's object, found before the first frame
};

}  // namespace hg
