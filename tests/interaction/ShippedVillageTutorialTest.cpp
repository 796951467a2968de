// The shipped village as a first-time player meets it: the tutorial's views
// show what it asks the player to tap, every site and the main house can be
// tapped from the opening view, the camera's stops lie inside its pan
// bounds, and every tree can be walked to from the main house.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "buildings/BasicHouse.h"
#include "buildings/MainHouse.h"
#include "core/Player.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/TutorialManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"
#include "support/ShippedVillage.h"
#include "units/GameTree.h"

namespace hg::test {
namespace {

constexpr float kDt = 1.0f / 20.0f;

class ShippedVillage : public ::testing::Test {
 protected:
  void Start(const char* savedText = nullptr) {
    session = StartShippedVillage({.saved = savedText ? savedText : ""});
    ASSERT_NE(session, nullptr);
    Step(1);
  }
  Scene& scene() { return session->GetScene(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) session->Step(kDt);
  }
  void StepSeconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = scene().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  ViewCamera& Camera() { return *ViewCamera::Main(scene()); }
  /// True when `object`'s ground point is on screen and a ray through it
  /// reaches `object`'s own volume first: what a finger's tap needs.
  bool Tappable(SceneObject& object) {
    const Vec3 p = object.Node().Position();
    if (!Camera().IsOnScreen(p)) return false;
    const Vec3 s = Camera().WorldToScreenPoint(p);
    const Ray ray = Camera().ScreenPointToRay({s.x, s.y});
    auto hit = PhysicsSystem::Of(scene()).Raycast(ray.origin, ray.direction);
    return hit && hit->object == &object;
  }
  void Tap(SceneObject& object) {
    const Vec3 s = Camera().WorldToScreenPoint(object.Node().Position());
    Pointer::Of(scene()).Press({s.x, s.y});
    Step(1);
    Pointer::Of(scene()).Release({s.x, s.y});
    Step(1);
  }
  /// A press held still for a frame: the camera clamps without moving, so it
  /// stays put exactly when it is inside its pan bounds.
  bool CameraInsidePanBounds() {
    const Vec3 before = Camera().Node().Position();
    Pointer::Of(scene()).Press({640, 360});
    Step(2);
    Pointer::Of(scene()).Release({640, 360});
    Step(1);
    return Camera().Node().Position() == before;
  }
  bool FirstStart() { return TutorialManager::Instance()->GameData->FirstStart; }

  std::unique_ptr<GameSession> session;
};

// On every shape of screen, from a phone held upright to a wide window:
// the tour's stops frame what the tutorial asks the finger to tap.
TEST_F(ShippedVillage, TheTutorialShowsEachThingItAsksTheFingerToTap) {
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{1080, 2520}, Vec2{2520, 1080}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    session.reset();  // one village at a time
    Start();
    Camera().SetViewport(screen);
    StepSeconds(9);  // the opening tour
    SceneObject& bankSite = Find("Site.Bank");
    EXPECT_TRUE(Find("TutorialManager/TapBankSite").ActiveSelf());
    EXPECT_TRUE(Camera().IsOnScreen(Find("TutorialManager/TapBankSite").Node().Position()));
    ASSERT_TRUE(Tappable(bankSite));
    EXPECT_FALSE(Find("MainHouse").GetComponent<InteractiveComponent>()->Interactive());

    const int wood = Player::Instance()->Wood;
    Tap(bankSite);
    EXPECT_EQ(Player::Instance()->Wood, wood - 10) << "the bank's construction has started";

    StepSeconds(4);  // hold and flight to the main house
    SceneObject& mainHouse = Find("MainHouse");
    EXPECT_TRUE(Find("TutorialManager/TapMainHouse").ActiveSelf());
    EXPECT_TRUE(Camera().IsOnScreen(Find("TutorialManager/TapMainHouse").Node().Position()));
    ASSERT_TRUE(Tappable(mainHouse));
    Tap(mainHouse);
    EXPECT_TRUE(mainHouse.GetComponent<MainHouse>()->UpgradePanelShown());
    EXPECT_TRUE(Find("TutorialManager/UpgradeMainHouse").ActiveSelf());

    ASSERT_TRUE(Find("MainHouse/UpgradeButton").GetComponent<UiButton>()->Click());
    EXPECT_FALSE(FirstStart());
    EXPECT_FALSE(Find("TutorialManager/UpgradeMainHouse").ActiveSelf());
    EXPECT_TRUE(CameraInsidePanBounds()) << "the first drag after the tutorial would jump";
  }
}

TEST_F(ShippedVillage, TheFirstNightViewEndsInsideThePanBounds) {
  Start();
  StepSeconds(61);  // the first dusk comes while the tutorial waits for the bank's site
  StepSeconds(16);
  EXPECT_FALSE(FirstStart());
  EXPECT_TRUE(Camera().IsOnScreen(Find("MainHouse").Node().Position()));
  EXPECT_TRUE(CameraInsidePanBounds());
}

TEST_F(ShippedVillage, FromTheOpeningViewEverySiteAndTheMainHouseCanBeTapped) {
  Start(R"({"HouseDatas":[],"Money":10,"Wood":10,"CurrentDay":2,"FirstStart":false})");
  for (const char* name : {"MainHouse", "Site.Sawmill", "Site.Smithy", "Site.TowersHouse", "Site.Bank"}) {
    EXPECT_TRUE(Tappable(Find(name))) << name;
  }
  EXPECT_TRUE(CameraInsidePanBounds());
}

TEST_F(ShippedVillage, EveryTreeCanBeWalkedToFromTheMainHouse) {
  Start();
  const Vec3 spawn = Find("MainHouse").GetComponent<MainHouse>()->SpawnPosition().Position();
  int trees = 0;
  for (GameTree* tree : scene().FindAll<GameTree>()) {
    ++trees;
    EXPECT_TRUE(NavSystem::Of(scene()).IsReachable(spawn, tree->Node().Position())) << tree->Object().Name();
  }
  EXPECT_GE(trees, 40);
}

}  // namespace
}  // namespace hg::test
