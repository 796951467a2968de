#pragma once
// Base of every scene component. The host calls the virtual steps below; the
// order is fixed by the scene (see Scene.h).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/Routine.h"

namespace hg {

class Collider;
class Scene;
class SceneNode;
class SceneObject;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The object this component is attached to (asserts when detached).
  SceneObject& Object() const;
  SceneNode& Node() const;
  Scene& GetScene() const;
  /// False once the destruction of its object has taken effect.
  bool Alive() const { return liveness_.Alive(); }
  std::weak_ptr<LifeToken> WeakToken() const { return liveness_.Weak(); }
  /// The class name without namespaces ("Game"), for messages.
  virtual std::string TypeName() const;

  /// Lists the authored fields by name (content loading, overrides).
  virtual void VisitFields(FieldVisitor&) {}

  // Host steps. The scene calls Update and FixedUpdate only on classes that
  // override them: the empty steps below tell it that a class has none (an
  // override must not call them).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { idleSteps_ |= kIdleUpdate; }
  virtual void FixedUpdate() { idleSteps_ |= kIdleFixedUpdate; }
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  /// The application goes to the background (true: it may be stopped
  /// there without a quit) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Starts `r` on this component, running its first step now; an empty
  /// handle (and a warning) when the object is inactive.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();

  /// Scaled game time since launch, in seconds.
  double Now() const;
  /// Scaled duration of the current frame, in seconds.
  float DeltaTime() const;

 private:
  friend class Scene;
  friend class SceneObject;
  friend class ComponentIndex;
  static constexpr unsigned char kIdleUpdate = 1, kIdleFixedUpdate = 2;
  SceneObject* object_ = nullptr;  // the owning object outlives its components
  Liveness liveness_;
  unsigned long long sceneOrder_ = 0;  // attach order within the scene
  std::uint32_t stateSlot_ = 0;        // its row in the scene's ComponentStates
  unsigned char idleSteps_ = 0;        // steps found not overridden
  bool awoken_ = false;
  bool enabled_ = false;
  bool started_ = false;
};

inline std::weak_ptr<LifeToken> WeakTokenOf(const Component& c) { return c.WeakToken(); }

}  // namespace hg
