#include "scenery/BilldboardComponent.h"

#include <bit>
#include <cstdint>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

// Bit for bit: equal inputs give the very rotation written before, while
// == would take -0 for 0 and never match a NaN.
bool Same(const Quat& a, const Quat& b) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z) && bits(a.w) == bits(b.w);
}

}  // namespace

void BilldboardComponent::Start() {
  if (ViewCamera* camera = ViewCamera::Main(GetScene())) cam.Set(&camera->Object());
}

void BilldboardComponent::Update() { LookAtCamera(); }

void BilldboardComponent::LookAtCamera() {
  SceneObject* camera = cam.Get();
  if (!camera) return;  // no camera in the scene: the label keeps its authored turn
  // The turn depends only on the camera's world rotation and the parent's
  // (through the world-to-local step); with both as before and the node as
  // it was left, the same arithmetic would write the same bits, so the
  // labels of a still camera cost no turn at all.
  const Quat cameraTurn = camera->Node().Rotation();
  const SceneObject* parent = Node().Parent();
  const Quat parentTurn = parent ? parent->Node().Rotation() : Quat::Identity();
  if (last_ && Same(last_->camera, cameraTurn) && Same(last_->parent, parentTurn) &&
      Same(last_->local, Node().LocalRotation())) {
    return;
  }
  // Aiming at p + f from p is facing along f, wherever the label stands.
  const Vec3 f = cameraTurn * Vec3::Forward();
  if (f.SqrLength() < 1e-12f) {
    last_.reset();
    return;
  }
  Node().SetRotation(Quat::LookRotation(f, Vec3::Up()));
  last_ = Turned{cameraTurn, parentTurn, Node().LocalRotation()};
}

}  // namespace hg
