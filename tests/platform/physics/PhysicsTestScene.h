#pragma once
// A headless scene with helpers to place volumes and bodies, stepped with
// exact frame times.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/TriggerVolume.h"

namespace hg::test {

/// Records the names of the objects whose volumes entered this object's.
class EntryProbe : public Component {
 public:
  std::vector<std::string> entries;
  std::function<void(Collider&)> onEntry;
  void OnTriggerEnter(Collider& other) override {
    entries.push_back(other.Object().Name());
    if (onEntry) onEntry(other);
  }
};

class PhysicsTestScene : public ::testing::Test {
 protected:
  Scene scene;

  SceneObject& Object(std::string name, Vec3 position) {
    SceneObject& o = scene.CreateObject(std::move(name));
    o.Node().SetPosition(position);
    return o;
  }

  /// A box volume (a trigger when `trigger`) on a new object, awakened.
  Collider& Box(std::string name, Vec3 position, Vec3 halfExtents = {0.5f, 0.5f, 0.5f}, bool trigger = false) {
    SceneObject& o = Object(std::move(name), position);
    Collider& c = trigger ? o.AddComponent<TriggerVolume>() : o.AddComponent<Collider>();
    c.HalfExtents = halfExtents;
    scene.Awaken(o);
    return c;
  }

  Collider& Sphere(std::string name, Vec3 position, float radius, bool trigger = false) {
    SceneObject& o = Object(std::move(name), position);
    Collider& c = trigger ? o.AddComponent<TriggerVolume>() : o.AddComponent<Collider>();
    c.Shape = ColliderShape::Sphere;
    c.Radius = radius;
    scene.Awaken(o);
    return c;
  }

  static EntryProbe& Probe(Collider& c) {
    auto* p = c.Object().GetComponent<EntryProbe>();
    return p ? *p : c.Object().AddComponent<EntryProbe>();
  }

  PhysicsSystem& World() { return PhysicsSystem::Of(scene); }

  /// Frames of exactly one physics step each.
  void PhysicsSteps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(0.02f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1 / 60.f);
  }
};

inline std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->Object().Name());
  return out;
}

}  // namespace hg::test
