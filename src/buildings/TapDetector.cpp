#include "buildings/TapDetector.h"

#include "platform/scene/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"

namespace hg {

bool TapDetector::Update(SceneObject& target, std::string_view tag) {
  const Pointer& pointer = Pointer::Of(target.GetScene());
  const Vec2 position = pointer.Position();
  distance += (position - firstClickPosition).Length();
  // A press the window's interface took (a panel button) is not a tap on the world.
  if (pointer.TakenByUi()) return false;
  if (pointer.GetDown()) {
    firstClickPosition = position;
    distance = 0;
    if (Hits(target, tag, position)) firstClick = true;
  }
  if (pointer.GetUp()) {
    if (!firstClick || distance > kMaxTravel) return false;
    if (!Hits(target, tag, position)) return false;
    firstClick = false;
    return true;
  }
  return false;
}

bool TapDetector::Hits(SceneObject& target, std::string_view tag, Vec2 screen) {
  Scene& scene = target.GetScene();
  const ViewCamera* camera = ViewCamera::Main(scene);
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  // Units' detection spheres are trigger volumes; a finger aims past them.
  const auto hit = PhysicsSystem::Of(scene).Raycast(ray.origin, ray.direction, TriggerHits::Ignore);
  return hit && hit->object == &target && target.Tag() == tag;
}

}  // namespace hg
