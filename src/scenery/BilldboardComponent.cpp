#include "scenery/BilldboardComponent.h"

#include "platform/scene/Scene.h"
#include "platform/view/ViewCamera.h"

namespace hg {

void BilldboardComponent::Start() {
  if (ViewCamera* camera = ViewCamera::Main(GetScene())) cam.Set(&camera->Object());
}

void BilldboardComponent::Update() { LookAtCamera(); }

void BilldboardComponent::LookAtCamera() {
  SceneObject* camera = cam.Get();
  if (!camera) return;  // no camera in the scene: the label keeps its authored turn
  // Aiming at p + f from p is facing along f, wherever the label stands.
  const Vec3 f = camera->Node().Forward();
  if (f.SqrLength() < 1e-12f) return;
  Node().SetRotation(Quat::LookRotation(f, Vec3::Up()));
}

}  // namespace hg
