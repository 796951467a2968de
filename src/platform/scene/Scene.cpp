#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/scene/CloseEmptyPlaces.h"
#include "platform/scene/Log.h"

namespace hg {
namespace {
// Live scenes, oldest first; the newest is the current one. A list rather
// than a chain of previous scenes: scenes need not die in reverse order.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> live;
  return live;
}

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.Node().Children()) CollectSubtree(*child, out);
}

// Physics steps are counted in double: frames of 1/60 s must not drift
// against steps of 0.02 s.
constexpr double kFixedEpsilon = 1e-7;
}  // namespace

Scene::Scene() { LiveScenes().push_back(this); }

Scene::~Scene() {
  ++stepDepth_;
  // Roots in reverse creation order: managers are usually authored first, so
  // they outlive the objects that unsubscribe from them. The game tolerates
  // any order (a missing manager is skipped with a warning).
  std::vector<SceneObject*> roots = Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if ((*it)->Alive()) DestroyNow(**it);
  }
  --stepDepth_;
  systems_.clear();
  objects_.clear();
  objectOrders_.clear();
  std::erase(LiveScenes(), this);
}

Scene* Scene::Current() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  o.sceneOrder_ = ++nextOrder_;
  objectOrders_.push_back(o.sceneOrder_);
  if (parent) {
    o.node_.parent_ = parent;
    parent->node_.children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

void Scene::AttachComponent(SceneObject& object, Component& component) {
  component.sceneOrder_ = ++nextOrder_;
  component.stateSlot_ = states_.Take(object.activeInHierarchy_);
  const Listed listed{&component, component.stateSlot_};
  components_.push_back(listed);
  index_.Add(component);
  auto idle = idleTypes_.find(typeid(component));
  unsigned char idleSteps = idle == idleTypes_.end() ? 0 : idle->second;
  if (!(idleSteps & Component::kIdleFixedUpdate)) fixedUpdates_.all.push_back(listed);
  if (!(idleSteps & Component::kIdleUpdate)) updates_.all.push_back(listed);
  ++runnableSerial_;
  if (!object.constructing_ && object.awakened_ && object.activeInHierarchy_ && object.Alive()) {
    // A creation step: the component may destroy its own object at once, and
    // must stay readable until the step is over.
    ++stepDepth_;
    component.awoken_ = true;
    states_.Set(component.stateSlot_, ComponentStates::kAwoken, true);
    AddPendingStart(component);
    startsDue_ = true;
    component.Awake();
    if (component.Alive() && object.activeInHierarchy_) {
      component.enabled_ = true;
      component.OnEnable();
    }
    --stepDepth_;
    ReleaseDead();
  }
}

void Scene::Awaken(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->constructing_ = false;
  ++stepDepth_;
  for (SceneObject* o : subtree) {
    if (o->Alive() && o->activeInHierarchy_ && !o->awakened_) AwakenObject(*o);
  }
  --stepDepth_;
  ReleaseDead();
}

void Scene::AwakenObject(SceneObject& object) {
  object.awakened_ = true;
  // Index loop: a creation step may add components to its own object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (!object.Alive() || !object.activeInHierarchy_) return;
    if (!c->awoken_) {
      c->awoken_ = true;
      states_.Set(c->stateSlot_, ComponentStates::kAwoken, true);
      AddPendingStart(*c);
      startsDue_ = true;
      c->Awake();
    }
    if (c->Alive() && object.activeInHierarchy_ && !c->enabled_) {
      c->enabled_ = true;
      c->OnEnable();
    }
  }
}

void Scene::EnableObject(SceneObject& object) {
  // Also creates the components that have not had their creation steps yet:
  // those added while the object was hidden, and those after one that hid
  // its own object during its creation step.
  AwakenObject(object);
}

void Scene::DisableObject(SceneObject& object) {
  for (const auto& c : object.components_) {
    routines_.StopAll(*c);
    if (c->enabled_) {
      c->enabled_ = false;
      c->OnDisable();
    }
  }
}

void Scene::SetHierarchyActive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
  bool now = parentActive && object.activeSelf_;
  if (now != object.activeInHierarchy_) {
    object.activeInHierarchy_ = now;
    for (const auto& c : object.components_) states_.Set(c->stateSlot_, ComponentStates::kActive, now);
    ++runnableSerial_;
    startsDue_ = startsDue_ || now;
    changed.push_back(&object);
  }
  for (SceneObject* child : object.node_.Children()) SetHierarchyActive(*child, now, changed);
}

void Scene::OnActiveChanged(SceneObject& object) {
  SceneObject* parent = object.node_.Parent();
  std::vector<SceneObject*> changed;
  SetHierarchyActive(object, parent ? parent->activeInHierarchy_ : true, changed);
  if (object.constructing_ || changed.empty()) return;
  ++stepDepth_;
  // Flags first, so every step sees the final state of the whole subtree.
  for (SceneObject* o : changed) {
    if (!o->Alive() || o->constructing_) continue;
    if (o->activeInHierarchy_) {
      EnableObject(*o);
    } else {
      DisableObject(*o);
    }
  }
  --stepDepth_;
  ReleaseDead();
}

void Scene::OnParentChanged(SceneObject& object) { OnActiveChanged(object); }

void Scene::Destroy(SceneObject& object, float delay) {
  if (!object.Alive()) return;
  object.destroyRequested_ = true;
  pendingDestroys_.push_back({Ref<SceneObject>(object), time_.time + std::max(0.f, delay)});
}

void Scene::DestroyImmediate(SceneObject& object) {
  if (!object.Alive()) return;
  ++stepDepth_;
  DestroyNow(object);
  --stepDepth_;
  ReleaseDead();
}

void Scene::DestroyNow(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) {
    o->destroyRequested_ = true;
    for (const auto& c : o->components_) routines_.StopAll(*c);
  }
  // References test absent from here on, also inside the destruction steps.
  ++runnableSerial_;
  for (SceneObject* o : subtree) {
    o->liveness_.Kill();
    deadObjects_.push_back(o);
    for (const auto& c : o->components_) {
      c->liveness_.Kill();
      states_.Set(c->stateSlot_, ComponentStates::kAlive, false);
      deadComponents_.push_back(c.get());
    }
  }
  for (SceneObject* o : subtree) {
    for (const auto& c : o->components_) {
      if (c->enabled_) {
        c->enabled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (SceneObject* parent = root.node_.parent_) {
    std::erase(parent->node_.children_, &root);
    root.node_.parent_ = nullptr;
  }
  hasDead_ = true;
}

void Scene::ReleaseDead() {
  if (stepDepth_ > 0 || !hasDead_) return;
  hasDead_ = false;
  ++runnableSerial_;
  index_.RemoveDead(deadComponents_);
  for (const Component* c : deadComponents_) buried_.push_back(c->stateSlot_);
  deadComponents_.clear();
  // A crowd's night frees a few objects among thousands every frame: the
  // step lists keep the dead as rows marked dead, which no walk reads past,
  // and are swept once they make a quarter of the lists; the rows are reused
  // only then.
  if (buried_.size() * 4 > components_.size()) {
    auto dead = [this](const Listed& e) { return !states_.Alive(e.slot); };
    std::erase_if(components_, dead);
    std::erase_if(pendingStarts_, [&](const Pending& p) { return dead(p.listed); });
    std::erase_if(fixedUpdates_.all, dead);
    std::erase_if(updates_.all, dead);
    for (ComponentStates::Slot slot : buried_) states_.Free(slot);
    buried_.clear();
  }
  // Freed oldest first, each found by its creation order (the living are not
  // read); its place stays empty until a quarter of the places are.
  std::sort(deadObjects_.begin(), deadObjects_.end(),
            [](const SceneObject* a, const SceneObject* b) { return a->sceneOrder_ < b->sceneOrder_; });
  for (const SceneObject* o : deadObjects_) {
    auto at = std::lower_bound(objectOrders_.begin(), objectOrders_.end(), o->sceneOrder_);
    const size_t i = static_cast<size_t>(at - objectOrders_.begin());
    assert(i < objects_.size() && objects_[i].get() == o && "a dead object is missing from the scene's list");
    objects_[i].reset();
  }
  emptyPlaces_ += deadObjects_.size();
  deadObjects_.clear();
  if (emptyPlaces_ * 4 > objects_.size()) {
    CloseEmptyPlaces(objects_, objectOrders_);
    emptyPlaces_ = 0;
  }
}

void Scene::AddPendingStart(Component& component) {
  const Pending p{{&component, component.stateSlot_}, component.sceneOrder_};
  if (pendingStarts_.empty() || pendingStarts_.back().order < p.order) {
    pendingStarts_.push_back(p);
    return;
  }
  // Created before some that wait (it sat on a hidden object): it goes in its
  // place by creation, and a walk under way moves along with the entry it is at.
  auto at = std::upper_bound(pendingStarts_.begin(), pendingStarts_.end(), p.order,
                             [](unsigned long long order, const Pending& q) { return order < q.order; });
  const size_t i = static_cast<size_t>(at - pendingStarts_.begin());
  pendingStarts_.insert(at, p);
  if (startsAt_ != kNotStarting && i <= startsAt_) ++startsAt_;
}

void Scene::RunStarts() {
  // Components attached by a Start wait for the next frame, as they did when
  // this walked the whole scene; one created earlier that a Start shows
  // (a skin after its unit) starts in this walk if it comes later in
  // creation order. A component becomes ready to start only by being
  // created or by its object becoming active; without either since the last
  // walk, those waiting (on hidden objects) are still waiting.
  if (!startsDue_) return;
  startsDue_ = false;
  const unsigned long long last = nextOrder_;
  bool anyStarted = false;
  for (startsAt_ = 0; startsAt_ < pendingStarts_.size(); ++startsAt_) {
    const Pending p = pendingStarts_[startsAt_];
    if (p.order > last) break;
    if (!states_.StartsNow(p.listed.slot)) continue;
    Component* c = p.listed.component;
    c->started_ = true;
    states_.Set(p.listed.slot, ComponentStates::kStarted, true);
    ++runnableSerial_;
    anyStarted = true;
    c->Start();
  }
  startsAt_ = kNotStarting;
  if (anyStarted) std::erase_if(pendingStarts_, [this](const Pending& p) { return states_.Started(p.listed.slot); });
}

void Scene::RunPhase(StepList& list, void (Component::*step)(), unsigned char idleBit) {
  // Index loops up to today's length: components attached during the step
  // run from the next one on.
  const size_t n = list.all.size();
  // Most of the list is hidden (pooled units, the other phase's units) and
  // stays so for many frames: the ones that can run are listed once per
  // change rather than tested every step.
  if (list.serial != runnableSerial_) {
    list.runnable.clear();
    for (size_t i = 0; i < n; ++i) {
      if (states_.Runs(list.all[i].slot)) list.runnable.push_back(i);
    }
    list.serial = runnableSerial_;
  }
  bool dropped = false;
  auto run = [&](size_t i) {
    Component* c = list.all[i].component;
    (c->*step)();
    if (c->idleSteps_ & idleBit) {
      idleTypes_[typeid(*c)] |= idleBit;
      list.all[i].component = nullptr;
      dropped = true;
    }
  };
  size_t rest = n;  // where a step changed who can run: each is tested from there on
  for (size_t k = 0; k < list.runnable.size(); ++k) {
    const size_t i = list.runnable[k];
    run(i);
    if (list.serial != runnableSerial_) {
      rest = i + 1;
      break;
    }
  }
  for (size_t i = rest; i < n; ++i) {
    if (states_.Runs(list.all[i].slot)) run(i);
  }
  if (dropped) {
    std::erase_if(list.all, [](const Listed& e) { return e.component == nullptr; });
    ++runnableSerial_;
  }
}

void Scene::ProcessDestroys() {
  // Destruction steps may request more destructions; run until none is due.
  for (bool any = true; any;) {
    any = false;
    // Most frames only have delayed destructions still waiting: the list stays as it is.
    const bool nothingDue = std::none_of(pendingDestroys_.begin(), pendingDestroys_.end(), [&](const PendingDestroy& p) {
      return !p.object || p.dueTime <= time_.time + kFixedEpsilon;
    });
    if (nothingDue) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroys_) {
      if (!p.object) continue;
      (p.dueTime <= time_.time + kFixedEpsilon ? due : later).push_back(std::move(p));
    }
    pendingDestroys_ = std::move(later);
    for (auto& p : due) {
      if (SceneObject* o = p.object.Get()) {
        DestroyNow(*o);
        any = true;
      }
    }
  }
}

void Scene::Step(float frameDt) {
  assert(stepDepth_ == 0 && "Scene::Step must not be called from inside a step");
  ++stepDepth_;
  if (!std::isfinite(frameDt) || frameDt < 0) frameDt = 0;
  time_.unscaledDeltaTime = frameDt;
  time_.deltaTime = frameDt * time_.timeScale;
  if (!std::isfinite(time_.deltaTime)) time_.deltaTime = 0;
  time_.time += time_.deltaTime;
  ++time_.frame;
  routines_.SetClock(time_.time, time_.frame);

  RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  lastPhysicsSeconds_ = 0;
  const bool physics = fixedAccumulator_ + kFixedEpsilon >= time_.fixedDeltaTime;
  const auto physicsStart = physics ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  for (int steps = 0; fixedAccumulator_ + kFixedEpsilon >= time_.fixedDeltaTime; ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      // A huge frame would never end: past the cap (or where subtracting a
      // step no longer shrinks the sum) the rest is dropped, as engines do.
      if (!warnedFixedDrop_) {
        Log::Warning("A frame of " + std::to_string(time_.deltaTime) + " s of game time needs more than " +
                     std::to_string(kMaxFixedStepsPerFrame) + " physics steps; the physics time past them is dropped");
        warnedFixedDrop_ = true;
      }
      fixedAccumulator_ = 0;
      break;
    }
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++time_.fixedStep;
    RunPhase(fixedUpdates_, &Component::FixedUpdate, Component::kIdleFixedUpdate);
    // Index loops: a step may add a system (the first X::Of(scene) call).
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k].second->FixedStep(*this, time_.fixedDeltaTime);
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  if (physics) {
    lastPhysicsSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();
  }

  RunPhase(updates_, &Component::Update, Component::kIdleUpdate);
  for (size_t k = 0; k < systems_.size(); ++k) systems_[k].second->FrameStep(*this, time_.deltaTime);

  // A zero time scale pauses the game: Routines stand still, whatever they wait for.
  if (time_.timeScale > 0) routines_.ResumeAll(time_.time, time_.frame);
  ProcessDestroys();
  --stepDepth_;
  ReleaseDead();
}

void Scene::Quit() {
  ForEachAwoken([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::Pause(bool paused) {
  ForEachAwoken([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::ForEachAwoken(const std::function<void(Component&)>& fn) {
  ++stepDepth_;
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!states_.Alive(components_[i].slot)) continue;  // released, maybe freed
    Component* c = components_[i].component;
    if (c->awoken_) fn(*c);
  }
  --stepDepth_;
  ReleaseDead();
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && o->Alive() && o->activeInHierarchy_ && o->Tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && o->Alive() && o->activeInHierarchy_ && o->Tag() == tag) out.push_back(o.get());
  }
  return out;
}

SceneObject* Scene::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->Alive() || o->Name() != first) continue;
    if (slash == std::string_view::npos) return o.get();
    // Walk the rest below this object, one name at a time.
    SceneObject* cur = o.get();
    std::string_view rest = path.substr(slash + 1);
    while (cur) {
      size_t s = rest.find('/');
      cur = cur->FindDescendant(rest.substr(0, s));
      if (s == std::string_view::npos) break;
      rest = rest.substr(s + 1);
    }
    if (cur) return cur;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && o->Alive()) out.push_back(o.get());
  }
  return out;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && o->Alive() && !o->node_.Parent()) out.push_back(o.get());
  }
  return out;
}

}  // namespace hg
