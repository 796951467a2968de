// The scene's index by type and its per-step lists: searches by a base class
// and the steps of mixed classes keep the order a walk of the whole scene
// would give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}

struct Marker : Component {
  explicit Marker(std::string n) : name(std::move(n)) {}
  std::string name;
};
struct RedMarker : Marker {
  using Marker::Marker;
};
struct BlueMarker : Marker {
  using Marker::Marker;
};
struct Other : Component {};

std::vector<std::string> Names(const std::vector<Marker*>& found) {
  std::vector<std::string> out;
  for (const Marker* m : found) out.push_back(m->name);
  return out;
}

class SceneIndexTest : public SceneFixture {};

TEST_F(SceneIndexTest, SearchByBaseClassFollowsObjectsThenTheirComponents) {
  SceneObject& a = scene.CreateObject("A");
  a.AddComponent<Other>();
  a.AddComponent<BlueMarker>("a1");
  SceneObject& b = scene.CreateObject("B");
  b.AddComponent<RedMarker>("b1");
  // Searched once before the other classes exist: the index must learn them.
  EXPECT_EQ(scene.FindFirst<Marker>()->name, "a1");
  EXPECT_EQ(scene.FindFirst<RedMarker>()->name, "b1");
  SceneObject& c = scene.CreateObject("C");
  c.AddComponent<Marker>("c1");
  // Added later to the oldest object: still found before b's and c's.
  a.AddComponent<RedMarker>("a2");
  SceneObject& hidden = scene.CreateObject("Hidden");
  hidden.AddComponent<BlueMarker>("h1");
  hidden.SetActive(false);
  EXPECT_EQ(Names(scene.FindAll<Marker>()), (std::vector<std::string>{"a1", "a2", "b1", "c1"}));
  EXPECT_EQ(scene.FindFirst<RedMarker>()->name, "a2");

  scene.DestroyImmediate(a);
  StepFrames(1);
  EXPECT_EQ(scene.FindFirst<Marker>()->name, "b1");
  EXPECT_EQ(scene.FindFirst<BlueMarker>(), nullptr);
  // A class whose every component died comes back with a new one.
  SceneObject& d = scene.CreateObject("D");
  d.AddComponent<BlueMarker>("d1");
  hidden.SetActive(true);
  EXPECT_EQ(Names(scene.FindAll<Marker>()), (std::vector<std::string>{"b1", "c1", "h1", "d1"}));
  EXPECT_EQ(scene.FindFirst<BlueMarker>()->name, "h1");
}

// Steps journal themselves; Quiet has none, Ticking only Update, Physical
// only FixedUpdate.
struct Quiet : Component {};
struct Ticking : Component {
  explicit Ticking(std::string n) : name(std::move(n)) {}
  void Update() override { Seen().push_back(name + ".U"); }
  std::string name;
};
struct Physical : Component {
  explicit Physical(std::string n) : name(std::move(n)) {}
  void FixedUpdate() override { Seen().push_back(name + ".F"); }
  std::string name;
};
// Adds a Ticking to its object in its first Update: the newcomer runs from
// the next frame on, behind the older components.
struct Spawner : Component {
  void Update() override {
    Seen().push_back("spawner.U");
    if (!done) Object().AddComponent<Ticking>("late");
    done = true;
  }
  bool done = false;
};

TEST_F(SceneIndexTest, OnlyOverriddenStepsRunInCreationOrder) {
  Seen().clear();
  SceneObject& o = scene.CreateObject("O");
  o.AddComponent<Quiet>();
  o.AddComponent<Ticking>("t1");
  o.AddComponent<Physical>("p1");
  o.AddComponent<Spawner>();
  o.AddComponent<Quiet>();
  o.AddComponent<Ticking>("t2");
  scene.Awaken(o);
  scene.Step(0.02f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"p1.F", "t1.U", "spawner.U", "t2.U"}));
  Seen().clear();
  // Classes already known to have no step join later objects as before; the
  // components created during an Update start with the next frame.
  SceneObject& later = scene.CreateObject("Later");
  later.AddComponent<Quiet>();
  later.AddComponent<Physical>("p2");
  later.AddComponent<Ticking>("t3");
  scene.Awaken(later);
  scene.Step(0.02f);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"p1.F", "p2.F", "t1.U", "spawner.U", "t2.U", "late.U", "t3.U"}));
}

// The first of a type is asked again after every kind of change that can
// alter it, each change right after a search: a remembered answer must never
// outlive it.
struct FirstCase {
  const char* change;
  void (*apply)(Scene& scene);
  const char* first;  // the first Marker's name after it, "" for none
};

SceneObject& Named(Scene& scene, const char* path) { return *scene.FindByPath(path); }

const FirstCase kFirstCases[] = {
    {"nothing yet", [](Scene&) {}, "b"},
    {"a marker added to an older object",
     [](Scene& s) { Named(s, "A").AddComponent<RedMarker>("a"); }, "a"},
    {"its object hidden", [](Scene& s) { Named(s, "A").SetActive(false); }, "b"},
    {"its object shown", [](Scene& s) { Named(s, "A").SetActive(true); }, "a"},
    {"its object moved under a hidden parent",
     [](Scene& s) { Named(s, "A").Node().SetParent(&Named(s, "Shelf")); }, "b"},
    {"the parent shown", [](Scene& s) { Named(s, "Shelf").SetActive(true); }, "a"},
    {"destroyed at once", [](Scene& s) { s.DestroyImmediate(Named(s, "Shelf")); }, "b"},
    {"destroyed after the frame", [](Scene& s) {
       s.Destroy(Named(s, "B"));
       s.Step(0.02f);
     }, "c"},
    {"the last one destroyed", [](Scene& s) { s.DestroyImmediate(Named(s, "C")); }, ""},
    {"a new one", [](Scene& s) { s.CreateObject("D").AddComponent<BlueMarker>("d"); }, "d"},
};

TEST_F(SceneIndexTest, TheFirstOfATypeFollowsEveryChangeThatCanAlterIt) {
  SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.SetActive(false);
  scene.CreateObject("A").AddComponent<Other>();
  scene.CreateObject("B").AddComponent<Marker>("b");
  scene.CreateObject("C").AddComponent<BlueMarker>("c");
  StepFrames(1);
  for (const FirstCase& c : kFirstCases) {
    SCOPED_TRACE(c.change);
    (void)scene.FindFirst<Marker>();  // searched just before the change
    c.apply(scene);
    const Marker* first = scene.FindFirst<Marker>();
    EXPECT_EQ(first ? first->name : "", c.first);
    StepFrames(1);
    first = scene.FindFirst<Marker>();
    EXPECT_EQ(first ? first->name : "", c.first) << "a frame later";
  }
}

TEST_F(SceneIndexTest, ACrowdOfOneClassIsSearchedRightWhileItsDeadAwaitTheSweep) {
  // Two of eight die, the first among them: too few for the lists to be
  // swept, so the searches (one by a type never searched before) and the
  // steps pass their empty places. Then all go, and one comes back.
  std::vector<SceneObject*> crowd;
  for (int i = 0; i < 8; ++i) {
    SceneObject& o = scene.CreateObject("M" + std::to_string(i));
    o.AddComponent<RedMarker>("m" + std::to_string(i));
    crowd.push_back(&o);
  }
  StepFrames(1);
  scene.Destroy(*crowd[0]);
  scene.Destroy(*crowd[4]);
  StepFrames(2);
  EXPECT_EQ(scene.FindFirst<RedMarker>()->name, "m1");
  EXPECT_EQ(Names(scene.FindAll<Marker>()), (std::vector<std::string>{"m1", "m2", "m3", "m5", "m6", "m7"}));
  EXPECT_EQ(scene.Objects().size(), 6u);
  for (int i : {1, 2, 3, 5, 6, 7}) scene.Destroy(*crowd[static_cast<size_t>(i)]);
  StepFrames(1);
  EXPECT_EQ(scene.FindFirst<Marker>(), nullptr);
  scene.Awaken(scene.CreateObject("Back").AddComponent<RedMarker>("back").Object());
  StepFrames(1);
  EXPECT_EQ(scene.FindFirst<Marker>()->name, "back");
  EXPECT_EQ(Names(scene.FindAll<Marker>()), std::vector<std::string>{"back"});
}

// Destructions of each shape leave every list of the scene (objects, steps,
// searches by type) without what they killed and with the rest in order.
struct DestroyCase {
  const char* name;
  std::vector<std::string> destroyed;  // objects destroyed in one frame
  std::vector<std::string> objects;    // then living, in creation order
  std::vector<std::string> steps;      // then stepping, in order
  std::vector<std::string> markers;    // then found by type, in order
};

class SceneDestroyTest : public SceneFixture, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(SceneDestroyTest, WhatDiesLeavesEveryListAndTheRestKeepTheirOrder) {
  const DestroyCase& c = GetParam();
  SceneObject& a = scene.CreateObject("A");
  a.AddComponent<Ticking>("a");
  a.AddComponent<RedMarker>("a");
  SceneObject& child = scene.CreateObject("Child", &a);
  child.AddComponent<Physical>("child");
  child.AddComponent<BlueMarker>("child");
  SceneObject& b = scene.CreateObject("B");
  b.AddComponent<Ticking>("b");
  b.AddComponent<Marker>("b");
  SceneObject& late = scene.CreateObject("Late");
  late.AddComponent<Quiet>();
  late.AddComponent<RedMarker>("late");
  late.AddComponent<Ticking>("late");
  for (SceneObject* o : {&a, &b, &late}) scene.Awaken(*o);
  scene.Step(0.02f);
  for (const std::string& name : c.destroyed) scene.Destroy(*scene.FindByPath(name == "Child" ? "A/Child" : name));
  scene.Step(0.02f);  // the destructions take effect after this frame's steps
  Seen().clear();
  scene.Step(0.02f);
  std::vector<std::string> objects;
  for (const SceneObject* o : scene.Objects()) objects.push_back(o->Name());
  EXPECT_EQ(objects, c.objects);
  EXPECT_EQ(Seen(), c.steps);
  EXPECT_EQ(Names(scene.FindAll<Marker>()), c.markers);
}

const DestroyCase kDestroyCases[] = {
    {"Nothing", {}, {"A", "Child", "B", "Late"}, {"child.F", "a.U", "b.U", "late.U"}, {"a", "child", "b", "late"}},
    {"AChild", {"Child"}, {"A", "B", "Late"}, {"a.U", "b.U", "late.U"}, {"a", "b", "late"}},
    {"AParentWithItsChild", {"A"}, {"B", "Late"}, {"b.U", "late.U"}, {"b", "late"}},
    {"TwoApart", {"Late", "A"}, {"B"}, {"b.U"}, {"b"}},
    {"TheMiddleOne", {"B"}, {"A", "Child", "Late"}, {"child.F", "a.U", "late.U"}, {"a", "child", "late"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneDestroyTest, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hg::test
