/*
 * Keeps a volume's place in its scene's PhysicsSystem in step with two switches, its own enabled_
 * and the host's hostEnabled_. The callbacks and SetEnabled change one switch and then call
 * EnterWorld or LeaveWorld. Those two decide whether anything happens, and inWorld_ keeps a volume
 * from being added or removed twice.
 */
#include "platform/physics/Collider.h"

#include <optional>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace hg {
namespace {

// Creation order of volumes, shared by every scene; the game runs on one
// thread.
std::uint64_t nextSerial = 1;

const char* ShapeName(ColliderShape s) {
  switch (s) {
    case ColliderShape::Sphere: return "sphere";
    case ColliderShape::Capsule: return "capsule";
    case ColliderShape::Box: break;
  }
  return "box";
}

std::optional<ColliderShape> ParseShape(const std::string& name) {
  if (name == "box") return ColliderShape::Box;
  if (name == "sphere") return ColliderShape::Sphere;
  if (name == "capsule") return ColliderShape::Capsule;
  return std::nullopt;
}

}  // namespace

Collider::Collider() : serial_(nextSerial++) {}

void Collider::VisitFields(FieldVisitor& v) {
  std::string shapeName = ShapeName(Shape);
  v.Field("shape", shapeName);
  // The shape is visited as text; a visitor that leaves the text alone gets the same shape parsed
  // back.
  if (auto parsed = ParseShape(shapeName)) {
    Shape = *parsed;
  } else {
    // Reported when the volume enters the world, where the object is known.
    badShapeName_ = shapeName;
  }
  v.Field("halfExtents", HalfExtents);
  v.Field("radius", Radius);
  v.Field("height", Height);
  v.Field("center", Center);
  v.Field("isTrigger", IsTrigger);
  v.Field("isStatic", IsStatic);
  v.Field("layer", Layer);
  v.Field("mask", Mask);
  // Set directly, not through SetEnabled, so visiting the fields neither enters nor leaves the
  // world.
  v.Field("enabled", enabled_);
}

void Collider::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    EnterWorld();
  } else {
    LeaveWorld();
  }
}

void Collider::OnEnable() {
  hostEnabled_ = true;
  if (!badShapeName_.empty()) {
    Log::Warning("Collider on '" + Object().Name() + "': unknown shape '" + badShapeName_ +
                 "' (expected box, sphere or capsule); using a box");
    // Cleared so that the next enable does not warn again.
    badShapeName_.clear();
  }
  EnterWorld();
}

void Collider::OnDisable() {
  hostEnabled_ = false;
  LeaveWorld();
}

void Collider::OnDestroy() {
  hostEnabled_ = false;
  LeaveWorld();
}

void Collider::EnterWorld() {
  // Enabling a volume on an inactive object stops here with only enabled_ set; OnEnable brings it
  // in later.
  if (inWorld_ || !enabled_ || !hostEnabled_ || !Alive()) return;
  PhysicsSystem::Of(GetScene()).AddVolume(*this);
  inWorld_ = true;
}

void Collider::LeaveWorld() {
  if (!inWorld_) return;
  // Cleared before the removal, so a nested call would return at once.
  inWorld_ = false;
  // The world outlives every volume of its scene, so it is there to leave.
  if (PhysicsSystem* world = GetScene().GetSystem<PhysicsSystem>()) world->RemoveVolume(*this);
}

}  // namespace hg
