#include "interaction/CameraController.h"

#include "interaction/NoticeManager.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/MotionPreference.h"
#include "platform/tween/TweenSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
// Lower bound first: a value below the minimum becomes the minimum, otherwise
// one above the maximum becomes the maximum (so inverted bounds pin to max).
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
}  // namespace

void CameraController::VisitFields(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("xMax", xMax);
  v.Field("xMin", xMin);
  v.Field("zMax", zMax);
  v.Field("zMin", zMin);
  v.Field("startPosition", startPosition);
}

void CameraController::Awake() {
  interactiveComponent.Set(Object().GetComponent<InteractiveComponent>());
  if (!interactiveComponent) {
    Log::Warning("CameraController on '" + Object().Name() +
                 "' needs an InteractiveComponent on the same object; panning stays off");
  }
}

void CameraController::Start() { startPosition.y = Node().Position().y; }

void CameraController::Update() {
  if (!interactiveComponent) return;
  const Pointer& pointer = Pointer::Of(GetScene());
  if (!interactiveComponent->Interactive()) {
    AnswerRefusedTouch(pointer);
    return;
  }
  // A finger on a button of the interface is not a drag of the view.
  if (pointer.TakenByUi()) return;

  if (pointer.GetDown()) {
    previousPos = pointer.Position();
    return;
  }
  if (!pointer.Held()) return;

  currentPos = pointer.Position();
  const Vec2 d = currentPos - previousPos;
  const float dt = DeltaTime();
  // A view backed away (or closed in) for the screen's shape sees more (or
  // less) ground per pixel: the drag scales alike, so the ground still
  // follows the finger. The bounds stay on what the camera looks at, which
  // the framing keeps for every shape.
  float speed = this->speed;
  if (auto* cam = Object().GetComponent<ViewCamera>()) speed *= cam->Fit().distanceFactor;
  Vec3 p = Node().Position();
  // Screen right pans toward world -x and screen up toward world -z,
  // whatever way the camera faces.
  p.x += -d.x * speed * dt;
  p.z += -d.y * speed * dt;
  p.x = Clamp(p.x, xMin, xMax);
  p.z = Clamp(p.z, zMin, zMax);
  Node().SetPosition(p);
  previousPos = currentPos;
}

void CameraController::LookAt(Vec3 world, float seconds) {
  Vec3 p = Node().Position();
  // The ground point at the middle of the view moves onto `world`.
  if (const auto* camera = Object().GetComponent<ViewCamera>()) {
    const Ray ray = camera->ScreenPointToRay(camera->Viewport() * 0.5f);
    if (ray.direction.y < -1e-4f) {
      const float t = -ray.origin.y / ray.direction.y;
      const Vec3 ground = ray.origin + ray.direction * t;
      p.x += world.x - ground.x;
      p.z += world.z - ground.z;
    }
  }
  p.x = Clamp(p.x, xMin, xMax);
  p.z = Clamp(p.z, zMin, zMax);
  if (seconds <= 0 || MotionPreference::ReducedIn(GetScene())) {
    Node().SetPosition(p);
  } else {
    TweenSystem::Of(GetScene()).MoveTo(Object(), p, seconds);
  }
}

void CameraController::AnswerRefusedTouch(const Pointer& pointer) {
  // A drag or a tap of the ground while touch is off is told why; a tap on
  // a building or a site is answered by that building or site.
  if (!pointer.GetUp() || pointer.TakenByUi()) return;
  auto* notices = NoticeManager::In(GetScene());
  const ViewCamera* camera = Object().GetComponent<ViewCamera>();
  if (!notices || !camera) return;
  const Ray ray = camera->ScreenPointToRay(pointer.Position());
  const auto hit = PhysicsSystem::Of(GetScene()).Raycast(ray.origin, ray.direction, TriggerHits::Ignore);
  if (hit && hit->object && (hit->object->Tag() == "House" || hit->object->Tag() == "HouseSpawnPoint")) return;
  notices->DenyWhileTouchOff(nullptr, 0, "Camera");
}

}  // namespace hg
