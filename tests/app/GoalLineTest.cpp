// The HUD's goal line in the shipped village: after the tutorial it names the
// site or upgrade the player is nearest to paying for, with a bar of what is
// held against its price; its tap brings that place to the middle of the
// view, and a bar that fills says the goal is reached.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/GoalLine.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "interaction/NoticeManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/view/ViewCamera.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

constexpr float kDt = 1.f / 20.f;
constexpr const char* kAfterTutorial = R"({"HouseDatas":[],"Money":0,"Wood":0,"CurrentDay":2,"FirstStart":false})";

class GoalLineTest : public ::testing::Test {
 protected:
  void Start(const std::string& saved) {
    session = StartShippedVillage({.saved = saved});
    ASSERT_NE(session, nullptr);
    session->Events().Subscribe([this](const GameEvent& e) {
      if (e.kind == GameEventKind::GoalReached) reached.push_back(e.subject);
    });
    Step(1);
  }
  Scene& scene() { return session->GetScene(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) session->Step(kDt);
  }
  GoalLine& Line() { return *scene().FindFirst<GoalLine>(); }
  std::string Words() { return scene().FindByPath("Goal/Line")->GetComponent<UiButton>()->Caption(); }
  const TextLabel& Bar() { return *scene().FindByPath("Goal/Bar")->GetComponent<TextLabel>(); }
  bool Shown() { return scene().FindByPath("Goal/Line")->ActiveSelf(); }
  /// Sets the wallet to `wood` and `money` and lets the line look once.
  void Hold(int wood, int money) {
    Player& p = *scene().FindFirst<Player>();
    p.DecreaseWood(p.Wood);
    p.DecreaseMoney(p.Money);
    p.IncreaseWood(wood);
    p.IncreaseMoney(money);
    Step(1);
  }

  std::unique_ptr<GameSession> session;
  std::vector<std::string> reached;
};

TEST_F(GoalLineTest, NamesWhatIsNearestToPaidForWithABarOfItsPrice) {
  Start(kAfterTutorial);
  struct Case {
    int wood, money;
    std::string words, bar;
    double barLeft, barFull;
  };
  // Every site costs 10 wood and the main house's next level 10 money.
  const std::vector<Case> cases = {
      {6, 0, "Next: Build sawmill", "6 / 10 wood", 6, 10},
      {6, 9, "Next: Main house to level 2", "9 / 10 money", 9, 10},
      {60, 9, "Next: Build sawmill", "60 / 10 wood", 10, 10},  // what can be paid now comes first
      {0, 0, "Next: Build sawmill", "0 / 10 wood", 0, 10},     // equals: the cheaper, then the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words + " " + c.bar);
    Hold(c.wood, c.money);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Words(), c.words);
    EXPECT_EQ(Bar().Text(), c.bar);
    ASSERT_TRUE(Bar().GetCountdown());
    EXPECT_EQ(Bar().GetCountdown()->left, c.barLeft);
    EXPECT_EQ(Bar().GetCountdown()->full, c.barFull);
  }
}

TEST_F(GoalLineTest, IsHiddenWhileTheTutorialRuns) {
  Start("");  // a first run
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Line().Current().object);
}

TEST_F(GoalLineTest, StepsAsideWhileAPanelIsOpen) {
  Start(kAfterTutorial);
  EXPECT_TRUE(Shown());
  scene().FindFirst<EventManager>()->InteractiveChange(false);  // as an upgrade panel opens
  Step(1);
  EXPECT_FALSE(Shown());
  scene().FindFirst<EventManager>()->InteractiveChange(true);
  Step(1);
  EXPECT_TRUE(Shown());
}

TEST_F(GoalLineTest, ATapBringsTheGoalToTheMiddleOfTheView) {
  Start(kAfterTutorial);
  Hold(0, 9);  // the main house's upgrade
  SceneObject* goal = Line().Current().object.Get();
  ASSERT_NE(goal, nullptr);
  ASSERT_EQ(goal->Name(), "MainHouse");
  Hold(6, 0);  // now a site, away from where the camera starts
  goal = Line().Current().object.Get();
  ASSERT_NE(goal, nullptr);
  ASSERT_TRUE(scene().FindByPath("Goal/Line")->GetComponent<UiButton>()->Click());
  Step(static_cast<int>(GoalLine::kFlightSeconds / kDt) + 2);
  const ViewCamera& camera = *ViewCamera::Main(scene());
  const Vec3 s = camera.WorldToScreenPoint(goal->Node().Position());
  EXPECT_NEAR(s.x, camera.Viewport().x * 0.5f, camera.Viewport().x * 0.05f);
  EXPECT_NEAR(s.y, camera.Viewport().y * 0.5f, camera.Viewport().y * 0.05f);
}

TEST_F(GoalLineTest, AFilledBarSaysTheGoalIsReachedOnce) {
  Start(kAfterTutorial);
  Hold(9, 0);
  EXPECT_TRUE(reached.empty());
  Hold(10, 0);
  EXPECT_EQ(reached, (std::vector<std::string>{"Site.Sawmill"}));
  Hold(12, 0);
  EXPECT_EQ(reached.size(), 1u);
}

// The village's first night and first dawn each say in a line what happens; later ones do not.
TEST_F(GoalLineTest, TheFirstNightAndTheFirstDawnSayWhatHappens) {
  Start(R"({"HouseDatas":[],"Money":0,"Wood":0,"CurrentDay":1,"FirstStart":false})");
  const Game& game = *scene().FindFirst<Game>();
  auto toast = [&] { return NoticeManager::In(scene())->Toast(); };
  auto stepUntil = [&](bool day) {
    for (int i = 0; i < 4000 && game.DayIsNow() != day; ++i) Step(1);
    ASSERT_EQ(game.DayIsNow(), day);
  };
  stepUntil(false);
  EXPECT_EQ(toast(), "The warriors wake to hold the village; the citizens sleep till dawn");
  Step(static_cast<int>(NoticeManager::kAnnouncementSeconds / kDt) + 1);
  EXPECT_EQ(toast(), "");
  stepUntil(true);
  EXPECT_EQ(toast(), "The enemies are gone; the warriors rest and the citizens go back to work");
  stepUntil(false);
  EXPECT_EQ(toast(), "");
}

}  // namespace
}  // namespace hg::test
