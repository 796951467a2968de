// The small components units and buildings share: skins by level, timed
// effects, reward markers, rally points and labels facing the camera.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Random.h"
#include "platform/scene/TextLabel.h"
#include "platform/tween/TweenSystem.h"
#include "support/SceneFixture.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/view/ViewCamera.h"
#include "scenery/AnimDriver.h"
#include "scenery/BilldboardComponent.h"
#include "scenery/ChangeSkinComponent.h"
#include "scenery/DefaultPositionComponent.h"
#include "scenery/PlusOneCoin.h"
#include "scenery/ShowEffectComponent.h"
#include "scenery/SkinLevels.h"

namespace hg::test {
namespace {

// Runs the components inside a real scene stepped at fixed frame times and judges them by what the
// scene holds afterwards: which objects are active, where nodes stand and turn, how transparent a
// text or model is. The skin tests build rows of stage models with MakeSkins and read the visible
// one back through Shown. EffectTest extends the same fixture with a content library holding one
// template. Objects are awakened before frames are stepped, and the facing cases run in table
// order over one scene, so each starts from what the one before left behind.
class SharedComponentsTest : public SceneFixture {
 protected:
  /// `n` inactive stage models under one root, each with an animation driver.
  std::vector<Ref<SceneObject>> MakeSkins(SceneObject& root, int n) {
    std::vector<Ref<SceneObject>> skins;
    for (int i = 0; i < n; ++i) {
      SceneObject& s = scene.CreateObject("Skin" + std::to_string(i), &root);
      s.AddComponent<AnimDriver>();
      skins.emplace_back(&s);
    }
    // One call on the root, made after the models and their drivers are attached, starts the whole
    // group.
    scene.Awaken(root);
    return skins;
  }
  static int Shown(const std::vector<Ref<SceneObject>>& skins) {
    // -1 means no visible skin. No expected index is negative, so a list with everything hidden
    // fails the comparison too.
    int shown = -1;
    for (size_t i = 0; i < skins.size(); ++i) {
      if (!skins[i]->ActiveSelf()) continue;
      // Has to be the non-fatal check, because the fatal form returns void and would not compile
      // in a function returning int. After a failure the scan goes on and the last visible index
      // is returned.
      EXPECT_EQ(shown, -1) << "more than one skin visible";
      shown = static_cast<int>(i);
    }
    return shown;
  }
};

// A level with the zero-based stage expected in a list of five for buildings and of ten for units.
// Level 7 gives (7 - 1) / 2 = 3 for both; level 15 gives 7 for units, while buildings stop at 4.
struct SkinCase {
  int level, building, unit;
};

TEST_F(SharedComponentsTest, SkinsByLevelForBuildingsAndUnits) {
  // The two rules agree from 1 to 10; above, buildings keep their last
  // (fifth) stage while units go on to ten stages by level 20 and keep the
  // tenth; below 1, buildings show their last stage and units their first.
  const SkinCase cases[] = {{-3, 4, 0},  {0, 4, 0},  {1, 0, 0},  {2, 0, 0},  {3, 1, 1},  {4, 1, 1},
                            {5, 2, 2},   {6, 2, 2},  {7, 3, 3},  {8, 3, 3},  {9, 4, 4},  {10, 4, 4},
                            {11, 4, 5},  {12, 4, 5}, {15, 4, 7}, {19, 4, 9}, {20, 4, 9}, {21, 4, 9},
                            {99, 4, 9}};
  SceneObject& house = scene.CreateObject("House");
  auto houseSkins = MakeSkins(house, 5);
  SceneObject& unit = scene.CreateObject("Unit");
  auto unitSkins = MakeSkins(unit, 10);
  auto& changer = house.AddComponent<ChangeSkinComponent>();
  changer.SetSkins(houseSkins);
  ASSERT_EQ(changer.Skins().size(), 5u);

  // The same two lists serve every row without a reset, so a row also proves that the stage shown
  // by the row before was switched off.
  for (const SkinCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    changer.ShowSkinAtLevel(c.level);
    EXPECT_EQ(Shown(houseSkins), c.building);
    // Declared anew for each level, so a driver found for an earlier level cannot satisfy the
    // check below.
    Ref<AnimDriver> anim;
    ASSERT_TRUE(SkinLevels::ShowUnitSkin(unitSkins, c.level, anim));
    EXPECT_EQ(Shown(unitSkins), c.unit);
    EXPECT_EQ(anim.Get(), unitSkins[c.unit]->GetComponent<AnimDriver>());
  }
}

TEST_F(SharedComponentsTest, ShortAndSingleUnitSkinLists) {
  SceneObject& one = scene.CreateObject("One");
  auto single = MakeSkins(one, 1);
  Ref<AnimDriver> anim;
  EXPECT_FALSE(SkinLevels::ShowUnitSkin(single, 3, anim)) << "a single model is never switched";
  EXPECT_TRUE(single[0]->ActiveSelf());
  EXPECT_FALSE(anim);

  // Fewer stages than the level asks for: the highest there is stands in.
  SceneObject& three = scene.CreateObject("Three");
  auto shortList = MakeSkins(three, 3);
  // Level 9 would be stage 4, but three models end at index 2.
  ASSERT_TRUE(SkinLevels::ShowUnitSkin(shortList, 9, anim));
  EXPECT_EQ(Shown(shortList), 2);
  // A building below level 1 gets its last stage, which is the one already visible here. Choosing
  // it again must leave it active and still return it.
  EXPECT_EQ(SkinLevels::ShowBuildingSkin(shortList, 0), shortList[2].Get());
  EXPECT_EQ(Shown(shortList), 2);
}

class EffectTest : public SharedComponentsTest {
 protected:
  void SetUp() override {
    // Built on the first SetUp and kept until the program ends, so it outlives every content
    // library created from it.
    static ComponentRegistry registry = [] {
      ComponentRegistry r;
      r.Add<TextLabel>("TextLabel");
      r.Add<PlusOneCoin>("PlusOneCoin");
      r.Add<MeshRenderer>("MeshRenderer");
      return r;
    }();
    content = ContentLibrary::Empty(registry);
    // The values of text and coinImage match the names of the two children. The marker test relies
    // on the numbers: a marker placed at height 1 rises by 2 and ends at 3 after one second.
    auto added = content->AddTemplate(JsonValue::parse(R"({"name": "Marker", "root": {"name": "Marker",
        "components": [{"type": "PlusOneCoin", "text": "Text", "coinImage": "Icon", "animationTime": 1, "yOffset": 2}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel"}]},
                     {"name": "Icon", "components": [{"type": "MeshRenderer", "model": "marker-coin"}]}]}})"),
                                      "effect-test");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to look up a
    // missing template.
    ASSERT_TRUE(added.Ok()) << added.Error();
  }
  std::shared_ptr<ContentLibrary> content;
};

TEST_F(EffectTest, EffectLivesItsTimeAndAnAbsentTemplateSpawnsNothing) {
  auto& shower = Spawn<ShowEffectComponent>("House");
  const size_t before = scene.Objects().size();
  EXPECT_FALSE(shower.ShowEffect(nullptr, {}, Quat::Identity(), 5));
  EXPECT_EQ(scene.Objects().size(), before);

  ASSERT_TRUE(shower.ShowEffect(content->FindTemplate("Marker").get(), {1, 2, 3}, Quat::Identity(), 2));
  SceneObject* copy = scene.FindByPath("Marker");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Node().Position(), (Vec3{1, 2, 3}));
  // Held as a Ref because it turns empty once the object is destroyed, which the last check asks
  // after the copy is gone.
  Ref<SceneObject> effect(copy);
  // The spawner going away does not shorten the effect's life.
  scene.Destroy(shower.Object());
  // 95 frames of 0.02 make 1.9 seconds, just short of the life of 2; the ten frames after that
  // reach 2.1, just past it.
  StepSeconds(1.9, 0.02f);
  EXPECT_TRUE(effect);
  StepSeconds(0.2, 0.02f);
  EXPECT_FALSE(effect);
}

TEST_F(EffectTest, RewardMarkerRisesAndFadesOutButNeverRemovesItself) {
  SceneObject& marker = content->FindTemplate("Marker")->Instantiate(scene, {0, 1, 0}, Quat::Identity());
  auto* coin = marker.GetComponent<PlusOneCoin>();
  ASSERT_NE(coin->Text(), nullptr);
  coin->Text()->SetText("+6");
  StepSeconds(0.5, 0.02f);
  const float midway = marker.Node().Position().y;
  // Only bounded by the start and end heights, so the shape of the easing can change without
  // breaking the test.
  EXPECT_GT(midway, 1.f);
  EXPECT_LT(midway, 3.f);
  EXPECT_GT(coin->Text()->GetColour().a, 0.f);
  const MeshRenderer* icon = marker.FindDescendant("Icon")->GetComponent<MeshRenderer>();
  EXPECT_GT(icon->Tint().a, 0.f);
  EXPECT_LT(icon->Tint().a, 1.f);
  // 1.5 seconds have now passed, beyond the animation time of 1, so the end values must be reached
  // and held.
  StepSeconds(1, 0.02f);
  EXPECT_FLOAT_EQ(marker.Node().Position().y, 3.f);
  EXPECT_FLOAT_EQ(coin->Text()->GetColour().a, 0.f);
  EXPECT_FLOAT_EQ(icon->Tint().a, 0.f) << "the icon fades with its text";
  StepSeconds(5, 0.02f);
  EXPECT_TRUE(marker.Alive()) << "whoever spawned it removes it";
  EXPECT_EQ(coin->Text()->Text(), "+6");
}

// One named change to the shared scene. The lambdas capture nothing, which lets them convert to
// this plain function pointer; all they touch comes in as arguments.
struct FacingCase {
  const char* change;
  void (*apply)(SceneObject& rig, SceneObject& camera, SceneObject& house, SceneObject& label, SceneObject& shed);
};

// Each change in turn, one frame after another; nothing changed stands
// between them, so a label left on a stale turn shows at once.
const FacingCase kFacingCases[] = {
    {"first frame", [](SceneObject&, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}},
    {"nothing", [](SceneObject&, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}},
    {"camera turns", [](SceneObject&, SceneObject& c, SceneObject&, SceneObject&, SceneObject&) {
       c.Node().SetLocalRotation(Quat::Euler(50, 20, 0));
     }},
    {"nothing", [](SceneObject&, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}},
    {"camera's rig turns", [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {
       // The camera's own local rotation is untouched here, so the change shows only in its world
       // rotation.
       r.Node().SetLocalRotation(Quat::Euler(0, -35, 0));
     }},
    {"camera moves only", [](SceneObject&, SceneObject& c, SceneObject&, SceneObject&, SceneObject&) {
       c.Node().SetLocalPosition({3, 20, -9});
     }},
    {"house turns", [](SceneObject&, SceneObject&, SceneObject& h, SceneObject&, SceneObject&) {
       // The camera stands still, yet the label needs a new local rotation to cancel its parent's
       // turn.
       h.Node().SetLocalRotation(Quat::Euler(0, 120, 0));
     }},
    {"label turned by another", [](SceneObject&, SceneObject&, SceneObject&, SceneObject& l, SceneObject&) {
       l.Node().SetLocalRotation(Quat::Euler(10, 10, 10));
     }},
    {"label moves to a shed", [](SceneObject&, SceneObject&, SceneObject&, SceneObject& l, SceneObject& s) {
       l.Node().SetParent(&s, false);
     }},
    {"camera turns back", [](SceneObject&, SceneObject& c, SceneObject&, SceneObject&, SceneObject&) {
       c.Node().SetLocalRotation(Quat::Euler(50, 20, 0));
     }},
};

TEST_F(SharedComponentsTest, LabelsFaceTheCameraAfterEveryChangeOfCameraParentOrLabel) {
  SceneObject& rig = scene.CreateObject("Rig");
  SceneObject& camera = scene.CreateObject("Camera", &rig);
  camera.SetTag(ViewCamera::kMainCameraTag);
  camera.AddComponent<ViewCamera>();
  camera.Node().SetLocalPosition({0, 20, -15});
  camera.Node().SetLocalRotation(Quat::Euler(45, 0, 0));
  SceneObject& house = scene.CreateObject("House");
  // House and shed start turned, so a label that took the camera's world rotation as its local one
  // would face the wrong way.
  house.Node().SetLocalRotation(Quat::Euler(0, 30, 0));
  SceneObject& shed = scene.CreateObject("Shed");
  shed.Node().SetLocalRotation(Quat::Euler(0, -75, 5));
  SceneObject& label = scene.CreateObject("InfoUI", &house);
  label.Node().SetLocalPosition({0, 5.5f, 0});
  label.AddComponent<BilldboardComponent>();
  for (SceneObject* o : {&rig, &house, &shed}) scene.Awaken(*o);

  for (const FacingCase& c : kFacingCases) {
    SCOPED_TRACE(c.change);
    c.apply(rig, camera, house, label, shed);
    // A single frame: the label must be right by the end of the same frame in which the change was
    // made.
    StepFrames(1);
    // The label's turn is that of a label turned now from scratch, bit for bit.
    SceneObject& fresh = scene.CreateObject("Fresh", label.Node().Parent());
    // The label takes the camera's viewing direction, not the line from itself to the camera, so
    // moving the camera alone leaves this target unchanged.
    fresh.Node().SetRotation(Quat::LookRotation(camera.Node().Forward(), Vec3::Up()));
    const Quat want = fresh.Node().LocalRotation(), got = label.Node().LocalRotation();
    EXPECT_TRUE(want.x == got.x && want.y == got.y && want.z == got.z && want.w == got.w);
    // Checks the direction against the camera itself, since the comparison above would miss an
    // error that both labels share.
    EXPECT_NEAR((label.Node().Forward() - camera.Node().Forward()).Length(), 0, 1e-4f);
    scene.Destroy(fresh);
  }
}

TEST_F(SharedComponentsTest, RallyPointsStayInTheSquareAtTheMarkersHeight) {
  // A fixed seed makes the 200 points the same on every run.
  Random::Seed(5);
  auto& marker = Spawn<DefaultPositionComponent>("Rally");
  marker.Node().SetPosition({4, 2, -1});
  EXPECT_EQ(marker.GetRandomPositionWithinRadius(), (Vec3{4, 2, -1})) << "radius 0 is the marker itself";
  marker.SetRadius(3);
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = marker.GetRandomPositionWithinRadius();
    EXPECT_EQ(p.y, 2.f);
    // The axes are bounded separately, so a corner such as (7, 2, 2) is allowed although it lies
    // about 4.24 from the marker.
    EXPECT_LE(std::abs(p.x - 4), 3.f);
    EXPECT_LE(std::abs(p.z + 1), 3.f);
  }
}

}  // namespace
}  // namespace hg::test
