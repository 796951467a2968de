#pragma once
// Scene singletons: a manager that exists once in the scene, reached from
// anywhere through T::Instance().
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeName.h"

namespace hg {

/// Finds the single live T on first use by searching the scene, remembers
/// it, and searches again only once the remembered one is gone.
template <class T>
class Singleton : public Component {
 public:
  /// The live T, or nullptr (with the warning "Can't find object of type: T").
  static T* Instance() {
    if (!instance_) {
      if (Scene* scene = Scene::Current()) instance_.Set(scene->FindFirst<T>());
    }
    if (!instance_) Log::Warning("Can't find object of type: " + TypeNameOf<T>());
    return instance_.Get();
  }

 private:
  static inline Ref<T> instance_;
};

/// Registers itself at its own creation and survives scene changes; a later
/// duplicate destroys its own object at once.
template <class T>
class DontDestroySingleton : public Component {
 public:
  /// The registered T, or nullptr.
  static T* Instance() { return instance_.Get(); }

  void Awake() override {
    if (instance_) {
      GetScene().DestroyImmediate(Object());
      return;
    }
    instance_.Set(static_cast<T*>(this));
    Object().MarkDontDestroyOnLoad();
    OnSingletonAwake();
  }

 protected:
  /// Creation step of the registered instance only.
  virtual void OnSingletonAwake() {}

 private:
  static inline Ref<T> instance_;
};

}  // namespace hg
