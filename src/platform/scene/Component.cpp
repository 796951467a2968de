/*
 * Forwards a component's requests through its object to the scene, which holds the routines and
 * the clock. All but TypeName need an attached component, so a constructor, where object_ is still
 * null, cannot use them.
 */
#include "platform/scene/Component.h"

#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/scene/TypeName.h"

namespace hg {

SceneObject& Component::Object() const {
  assert(object_ && "component is not attached to an object; add it with SceneObject::AddComponent");
  return *object_;
}

SceneNode& Component::Node() const { return Object().Node(); }
Scene& Component::GetScene() const { return Object().GetScene(); }
// typeid sees the most derived class, so subclasses need no override.
std::string Component::TypeName() const { return BareTypeName(typeid(*this)); }

RoutineHandle Component::StartRoutine(Routine r) { return GetScene().Routines().Start(*this, std::move(r)); }
void Component::StopRoutine(const RoutineHandle& h) { GetScene().Routines().Stop(h); }
void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

double Component::Now() const { return GetScene().Time().time; }
float Component::DeltaTime() const { return GetScene().Time().deltaTime; }

}  // namespace hg
