// Finding components in the scene: FindFirst, scene singletons and the
// singleton that survives scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Probe.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Singleton.h"

namespace hg::test {
namespace {

// Gives the lookups a singleton type to find. The label tells two instances apart, since FindFirst
// and Instance hand back no more than a pointer.
class TestManager : public Singleton<TestManager> {
 public:
  // The name passed here is the key read from a scene document, so {"type": "TestManager",
  // "label": "hub"} ends up as label == "hub".
  void VisitFields(FieldVisitor& v) override { v.Field("label", label); }
  std::string label;
};

/// Looks its manager up during its own creation step.
class Seeker : public Component {
 public:
  // The lookup happens while the scene is still being built, so the stored Ref shows what was
  // reachable at that moment, not what exists once loading is over.
  void Awake() override { found = TestManager::Instance(); }
  Ref<TestManager> found;
};

// Counts how many instances were accepted as the singleton. The counter is static, so it is shared
// by all instances and carries over between parameter cases; the test sets it to 0 before it
// starts.
class SocialClient : public DontDestroySingleton<SocialClient> {
 public:
  // Expected to run for the accepted instance and not for a duplicate: after a second client was
  // created, the test still wants registrations == 1.
  void OnSingletonAwake() override { ++registrations; }
  static inline int registrations = 0;
};

// Adds the manager without awakening the object, so each test decides when, and in which order,
// creation steps run. The returned reference is used for address comparisons against Instance().
TestManager& AddManager(SceneObject& o, std::string label) {
  auto& m = o.AddComponent<TestManager>();
  m.label = std::move(label);
  return m;
}

// Which of two managers (m1 created first) FindFirst returns after a change.
struct SearchCase {
  const char* name;
  // Runs after both managers exist and are labelled. It gets the scene as well, because some cases
  // need to awaken, destroy or create objects.
  std::function<void(Scene&, SceneObject& m1, SceneObject& m2)> change;
  const char* expected;  // nullptr: none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class FindFirstTest : public ProbeFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FindFirstTest, ReturnsTheFirstActiveCarrier) {
  SceneObject& m1 = scene.CreateObject("M1");
  AddManager(m1, "m1");
  SceneObject& m2 = scene.CreateObject("M2");
  AddManager(m2, "m2");
  // Neither object has been awakened at this point. A case that needs awake objects calls Awaken
  // itself, and BeforeCreationSteps does nothing, to show that the search works without it.
  GetParam().change(scene, m1, m2);
  TestManager* found = scene.FindFirst<TestManager>();
  if (GetParam().expected) {
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, GetParam().expected);
  } else {
    EXPECT_EQ(found, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, FindFirstTest,
    ::testing::Values(
        SearchCase{"BeforeCreationSteps", [](Scene&, SceneObject&, SceneObject&) {}, "m1"},
        SearchCase{"InCreationOrder",
                   [](Scene& s, SceneObject& m1, SceneObject& m2) {
                     // Awakened in reverse, so the order of creation and the order of awakening
                     // disagree. The expected "m1" then proves that creation order decides.
                     s.Awaken(m2);
                     s.Awaken(m1);
                   },
                   "m1"},
        SearchCase{"SkipsInactive", [](Scene&, SceneObject& m1, SceneObject&) { m1.SetActive(false); }, "m2"},
        SearchCase{"SkipsUnderInactiveParent",
                   [](Scene& s, SceneObject& m1, SceneObject&) {
                     SceneObject& folder = s.CreateObject("Folder");
                     // m1 keeps its own active flag; just its parent is switched off. The expected
                     // "m2" shows that the search looks at the state inherited from ancestors too.
                     m1.Node().SetParent(&folder);
                     folder.SetActive(false);
                   },
                   "m2"},
        SearchCase{"KeepsOneWhoseDestructionIsRequested",
                   [](Scene& s, SceneObject& m1, SceneObject& m2) {
                     s.Awaken(m1);
                     s.Awaken(m2);
                     // Merely requests destruction. No Step follows in this case, so m1 is still
                     // in the scene when FindFirst runs.
                     s.Destroy(m1);
                   },
                   "m1"},
        SearchCase{"SkipsDestroyed",
                   [](Scene& s, SceneObject& m1, SceneObject& m2) {
                     s.Awaken(m1);
                     s.Awaken(m2);
                     // Takes effect before the call returns, unlike Destroy above, so the search
                     // already passes on to m2 without a Step.
                     s.DestroyImmediate(m1);
                   },
                   "m2"},
        SearchCase{"NoneWhenAllInactive",
                   [](Scene&, SceneObject& m1, SceneObject& m2) {
                     m1.SetActive(false);
                     m2.SetActive(false);
                   },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class SingletonTest : public ProbeFixture {};

TEST_F(SingletonTest, MissingManagerWarnsOnEveryAccess) {
  LogCapture log;
  // A failed lookup is not remembered as handled: three accesses must give three warnings, not one
  // for the first miss and silence afterwards.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count("Can't find object of type: TestManager"), 3);
  // The total equals the count of the expected message, so nothing else was logged.
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(SingletonTest, RemembersItsInstanceUntilItIsDestroyed) {
  SceneObject& first = scene.CreateObject("First");
  TestManager& m1 = AddManager(first, "m1");
  SceneObject& second = scene.CreateObject("Second");
  TestManager& m2 = AddManager(second, "m2");
  scene.Awaken(first);
  scene.Awaken(second);
  // Of the five Instance() calls below, the first four find a manager and the last finds none,
  // which is why exactly one warning is expected at the end.
  LogCapture log;

  EXPECT_EQ(TestManager::Instance(), &m1);
  first.SetActive(false);  // hidden but alive: still the remembered one
  // A fresh search would skip the inactive object and return m2, as the SkipsInactive case shows.
  // Getting m1 proves that the remembered instance is used without searching again.
  EXPECT_EQ(TestManager::Instance(), &m1);
  first.SetActive(true);
  scene.Destroy(first);
  EXPECT_EQ(TestManager::Instance(), &m1);  // until the frame's steps end
  // Carries out the destruction requested above. The remembered instance is then gone, and the
  // next access has to search again, which leads to m2.
  scene.Step(kFrame);
  EXPECT_EQ(TestManager::Instance(), &m2);
  scene.DestroyImmediate(second);
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count("Can't find object of type: TestManager"), 1);
}

TEST_F(SingletonTest, CreationStepFindsAManagerCreatedLaterInTheFile) {
  ComponentRegistry registry;
  // The registered names are the "type" strings of the document below; both classes are needed to
  // build it.
  registry.Add<Seeker>("Seeker");
  registry.Add<TestManager>("TestManager");
  auto lib = ContentLibrary::Empty(registry);
  auto doc = JsonValue::parse(R"({"objects": [
    {"name": "Hud", "components": [{"type": "Seeker"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "TestManager", "label": "hidden"}]},
    {"name": "Managers", "components": [{"type": "TestManager", "label": "hub"}]}
  ]})");
  // Has to exist before BuildScene, because Seeker::Awake does its lookup, and would log its
  // warning, during that call.
  LogCapture log;
  ASSERT_TRUE(lib->BuildScene(doc, "village.json", scene).Ok());
  Seeker* seeker = scene.FindFirst<Seeker>();
  ASSERT_NE(seeker, nullptr);
  ASSERT_TRUE(seeker->found);
  // "hidden" comes earlier in the document but its object is inactive, so the lookup passes over
  // it and takes "hub", although that object is listed after the Seeker.
  EXPECT_EQ(seeker->found->label, "hub");
  EXPECT_EQ(log.CountContaining("Can't find object"), 0);
}

// A second client destroys its own object at once, however it is created.
struct DuplicateCase {
  const char* name;
  // Returns a Ref taken while the object was still alive, so the test can ask whether it is gone
  // without touching a dangling reference.
  std::function<Ref<SceneObject>(Scene&)> createSecond;
};
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class DontDestroySingletonTest : public ProbeFixture, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DontDestroySingletonTest, SecondInstanceDestroysItselfAtOnce) {
  // The counter still holds the previous parameter case's total, so without this the second case
  // would end at 2.
  SocialClient::registrations = 0;
  SceneObject& first = scene.CreateObject("Social");
  SocialClient& client = first.AddComponent<SocialClient>();
  scene.Awaken(first);
  EXPECT_EQ(SocialClient::Instance(), &client);
  EXPECT_TRUE(first.DontDestroyOnLoad());

  Ref<SceneObject> second = GetParam().createSecond(scene);
  // No Step has run since the second client was added, so an empty Ref means the whole object was
  // destroyed immediately, not at the end of a frame.
  EXPECT_FALSE(second);
  EXPECT_EQ(SocialClient::Instance(), &client);
  EXPECT_EQ(SocialClient::registrations, 1);
  // A frame is run to show that nothing returns or is removed late: the first client is still
  // there, and it is the only one.
  scene.Step(kFrame);
  EXPECT_EQ(scene.FindAll<SocialClient>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, DontDestroySingletonTest,
    ::testing::Values(DuplicateCase{"NewObject",
                                    [](Scene& s) {
                                      SceneObject& o = s.CreateObject("Social2");
                                      // Taken before the client can destroy the object. After
                                      // Awaken, o may no longer be used, and just the Ref is
                                      // returned.
                                      Ref<SceneObject> ref(o);
                                      o.AddComponent<Probe>("other");
                                      o.AddComponent<SocialClient>();
                                      // Here the client is added to an object that is not awake
                                      // yet, so the duplicate shows itself during this call.
                                      s.Awaken(o);
                                      return ref;
                                    }},
                      DuplicateCase{"AddedToALiveObject",
                                    [](Scene& s) {
                                      SceneObject& o = s.CreateObject("Live");
                                      Ref<SceneObject> ref(o);
                                      o.AddComponent<Probe>("other");
                                      s.Awaken(o);
                                      // The object is already awake, so the client's creation step
                                      // runs inside AddComponent and the object is gone when it
                                      // returns. The component reference it gives back is ignored
                                      // for that reason.
                                      o.AddComponent<SocialClient>();
                                      return ref;
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneCurrentTest, IsTheNewestLiveSceneWhateverTheOrderOfTeardown) {
  // Recorded rather than assumed to be null, so the test holds even if another scene is alive when
  // it starts.
  Scene* before = Scene::Current();
  auto scene = std::make_unique<Scene>();
  // The right-hand side is built first and the old scene is destroyed by the assignment, so the
  // older scene's teardown must not clear or replace Current().
  scene = std::make_unique<Scene>();  // a reload: the new scene exists before the old one goes
  EXPECT_EQ(Scene::Current(), scene.get());
  auto overlay = std::make_unique<Scene>();
  // Destroys a scene that is not the newest; the overlay has to stay current.
  scene.reset();
  EXPECT_EQ(Scene::Current(), overlay.get());
  overlay.reset();
  EXPECT_EQ(Scene::Current(), before);
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

// Classes of a village in miniature: a site and a house built on it, both
// holders of the game's data (an interface), and a lamp that is neither.
class Holder {
 public:
  // Holder does not derive from Component, so getting from a Component* to a Holder* needs a cast
  // across the object's bases, not just down one chain.
  virtual ~Holder() = default;
  virtual int Held() const = 0;
};
class Site : public Component {};
// Being both a Site and a Holder, it is a match for its own class, its base and the interface, and
// it makes searches for Site ambiguous enough to test their order.
class House : public Site, public Holder {
 public:
  // Differs from Well's 3, so a search's result shows which of the two holders was found.
  int Held() const override { return 7; }
};
class Lamp : public Component {};
class Well : public Component, public Holder {
 public:
  int Held() const override { return 3; }
};

// Each object's components are searched for every type, twice (the second
// time the cast remembers the classes that failed): the answer is always
// dynamic_cast's, for a class, its base, an interface reached sideways and
// an unrelated class.
TEST(ComponentCastTest, AnswersAsDynamicCastAgainAndAgain) {
  Scene scene;
  SceneObject& o = scene.CreateObject("Square");
  // A braced list is evaluated left to right, so the components are added in this order and all[1]
  // is the Site, all[2] the House and all[3] the Well. The second Lamp repeats a class whose
  // failed casts were already seen within the same round.
  std::vector<Component*> all = {&o.AddComponent<Lamp>(), &o.AddComponent<Site>(), &o.AddComponent<House>(),
                                 &o.AddComponent<Well>(), &o.AddComponent<Lamp>()};
  scene.Awaken(o);
  for (int round = 0; round < 2; ++round) {
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast::To<Site>(c), dynamic_cast<Site*>(c)) << "round " << round;
      EXPECT_EQ(ComponentCast::To<House>(c), dynamic_cast<House*>(c)) << "round " << round;
      EXPECT_EQ(ComponentCast::To<Holder>(c), dynamic_cast<Holder*>(c)) << "round " << round;
      EXPECT_EQ(ComponentCast::To<Lamp>(c), dynamic_cast<Lamp*>(c)) << "round " << round;
      // The const form must give the same answers as the mutable one.
      EXPECT_EQ(ComponentCast::To<const Holder>(static_cast<const Component*>(c)), dynamic_cast<const Holder*>(c));
    }
  }
  // A null pointer is allowed as input and gives null.
  EXPECT_EQ(ComponentCast::To<Holder>(static_cast<Component*>(nullptr)), nullptr);
  // Searches on the object take the first that is one, in order.
  EXPECT_EQ(o.GetComponent<Holder>()->Held(), 7);
  // The House at all[2] is a Site as well, but the plain Site was added before it and wins.
  EXPECT_EQ(o.GetComponent<Site>(), all[1]);
  EXPECT_EQ(o.GetComponent<Well>(), all[3]);
  EXPECT_EQ(scene.FindFirst<Holder>()->Held(), 7);
}

}  // namespace
}  // namespace hg::test
