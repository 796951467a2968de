#pragma once
// The scene: owns every object, runs the host steps in a fixed order and
// offers search, destruction, Routines, systems and services.
//
// Order of one frame (Step):
//   1. Start of every awakened component whose object is active and that has
//      not started yet (objects activated during a frame start next frame).
//   2. As many physics steps as scaled time requires (0.02 s each):
//      FixedUpdate of started components, then each system's FixedStep.
//   3. Update of started components whose object is active.
//   4. Each system's FrameStep.
//   5. Routines whose wait is over resume.
//   6. Destructions requested during the frame (and delayed ones that are
//      due) take effect; until then the object is still listed everywhere.
//
// Creation steps: when a loaded scene or a template copy is awakened, each
// active object's components get Awake followed at once by OnEnable, in
// order, before the next component. Objects that are inactive then get both
// when they are first activated.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/ComponentStates.h"
#include "platform/scene/GameTime.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"

namespace hg {

class Scene {
 public:
  Scene();
  /// Destroys every object (disable and destroy steps run).
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene being run (the most recently constructed that still lives).
  static Scene* Current();

  /// A new active object, not awakened yet: add components, then Awaken() it
  /// (or let the loader do so).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Runs creation steps on `root` and its descendants (see above).
  void Awaken(SceneObject& root);
  /// Requests destruction after the current frame's steps (after `delay`
  /// seconds of game time when positive).
  void Destroy(SceneObject& object, float delay = 0);
  /// Destruction that takes effect now: callbacks run and references test
  /// absent at once; the memory is released after the current step.
  void DestroyImmediate(SceneObject& object);

  /// One frame of `frameDt` unscaled seconds (a negative or non-finite one
  /// counts as 0). Runs at most kMaxFixedStepsPerFrame physics steps: the
  /// physics time past them is dropped, with one warning.
  void Step(float frameDt);
  static constexpr int kMaxFixedStepsPerFrame = 5000;
  /// Largest time scale; SetTimeScale keeps the scale within 0 to this.
  static constexpr float kMaxTimeScale = 100;
  /// Runs every component's application-quit step.
  void Quit();
  /// Runs every component's application-pause step: `paused` when the
  /// application goes to the background, not when it comes back.
  void Pause(bool paused);
  /// Seconds of the last Step spent in its physics steps (wall clock, for frame statistics; 0 without any).
  double LastPhysicsSeconds() const { return lastPhysicsSeconds_; }

  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0; }
  RoutineScheduler& Routines() { return routines_; }

  /// First component of type T on an active object, in creation order,
  /// including objects whose creation steps have not run yet.
  template <class T>
  T* FindFirst() const;
  /// Every component of type T on active objects, in creation order.
  template <class T>
  std::vector<T*> FindAll() const;
  /// First active object with `tag`, or nullptr.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  /// "A" is the first object named A; "A/B" an object named B anywhere below
  /// an object named A (and so on). Inactive objects are found too.
  SceneObject* FindByPath(std::string_view path) const;
  /// Every living object, in creation order.
  std::vector<SceneObject*> Objects() const;
  std::vector<SceneObject*> Roots() const;

  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;
  /// Registers a service (a facility shared by components: store, haptics...).
  template <class T>
  void SetService(std::shared_ptr<T> service) { services_[typeid(T)] = std::move(service); }
  template <class T>
  T* GetService() const;

  // Used by SceneObject.
  void AttachComponent(SceneObject& object, Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnParentChanged(SceneObject& object);

 private:
  void AwakenObject(SceneObject& object);
  void EnableObject(SceneObject& object);
  void DisableObject(SceneObject& object);
  void RunStarts();
  void AddPendingStart(Component& component);
  void ProcessDestroys();
  void DestroyNow(SceneObject& object);
  void ReleaseDead();
  /// Calls `fn` on every live component whose Awake has run (application steps).
  void ForEachAwoken(const std::function<void(Component&)>& fn);
  void SetHierarchyActive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed);
  // A component in one of the scene's lists, with its row of states: the
  // walks read the row, and the component only when it is due a step.
  struct Listed {
    Component* component;
    ComponentStates::Slot slot;
  };
  // Components whose class has a step, in creation order, and which of them
  // can run it (started, alive, on an active object) as of a serial.
  struct StepList {
    std::vector<Listed> all;
    std::vector<size_t> runnable;  // indices into all
    unsigned long long serial = ~0ull;
  };
  void RunPhase(StepList& list, void (Component::*step)(), unsigned char idleBit);

  GameTime time_;
  RoutineScheduler routines_;
  double fixedAccumulator_ = 0;
  bool warnedFixedDrop_ = false;
  double lastPhysicsSeconds_ = 0;
  // In creation order, with that order; a released object leaves its place
  // empty until ReleaseDead closes the gaps.
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<unsigned long long> objectOrders_;
  size_t emptyPlaces_ = 0;
  // In creation order. Released components stay listed (their rows say
  // dead; their memory may be gone) until ReleaseDead sweeps the lists.
  std::vector<Listed> components_;
  ComponentStates states_;
  std::vector<ComponentStates::Slot> buried_;  // rows of released components still listed
  // Per step, in creation order: components created and not started yet
  // (with that order), and those whose class overrides FixedUpdate / Update
  // (an idle step costs nothing). Classes found idle are remembered by type.
  // Until the lists are swept, they also hold released components.
  struct Pending {
    Listed listed;
    unsigned long long order;
  };
  std::vector<Pending> pendingStarts_;
  static constexpr size_t kNotStarting = ~size_t{0};
  size_t startsAt_ = kNotStarting;  // the entry RunStarts is at
  bool startsDue_ = false;  // a component was created or an object activated since RunStarts walked
  StepList fixedUpdates_;
  StepList updates_;
  // Moves on whenever a component may have started or stopped being able to
  // run its steps (started, destroyed, shown or hidden, attached, dropped).
  unsigned long long runnableSerial_ = 0;
  std::unordered_map<std::type_index, unsigned char> idleTypes_;
  ComponentIndex index_;
  unsigned long long nextOrder_ = 0;
  struct PendingDestroy {
    Ref<SceneObject> object;
    double dueTime;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  // With each system, the type information it was added under.
  std::vector<std::pair<const std::type_info*, std::unique_ptr<SceneSystem>>> systems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  bool hasDead_ = false;
  // What destructions killed since the last release: the release looks for
  // these alone.
  std::vector<const Component*> deadComponents_;
  std::vector<const SceneObject*> deadObjects_;
  int stepDepth_ = 0;
};

template <class T>
T* Scene::FindFirst() const {
  // The serial of the runnable lists moves on at every attach, show, hide,
  // kill and release: at everything that can change a search's answer.
  return index_.First<T>(runnableSerial_);
}

template <class T>
std::vector<T*> Scene::FindAll() const {
  return index_.All<T>();
}

template <class T>
T& Scene::AddSystem(std::unique_ptr<T> system) {
  T& ref = *system;
  systems_.emplace_back(&typeid(T), std::move(system));
  return ref;
}

template <class T>
T* Scene::GetSystem() const {
  // Systems are asked for many times a frame (X::Of): the same type
  // information object first, as a comparison of type information by name
  // compares strings for every system that is not the one.
  const std::type_info& want = typeid(T);
  for (const auto& [type, s] : systems_) {
    if (type == &want) return static_cast<T*>(s.get());
  }
  for (const auto& [type, s] : systems_) {
    if (*type == want) return static_cast<T*>(s.get());
  }
  return nullptr;
}

template <class T>
T* Scene::GetService() const {
  auto it = services_.find(typeid(T));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  AddComponent(std::move(c));
  return ref;
}

}  // namespace hg
