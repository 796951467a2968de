// The citizens' work cycle in a small village: tree choice, cutting, the
// wood of a cut, night recall and the warriors it wakes.
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/TextLabel.h"
#include "scenery/AnimDriver.h"
#include "units/VillageScene.h"

namespace hg::test {
namespace {

class CitizenTest : public VillageScene {};

struct TreeChoiceCase {
  const char* name;
  std::vector<Vec3> trees;
  size_t first, second;  // the trees the two citizens reserve in the first frame
};

void PrintTo(const TreeChoiceCase& c, std::ostream* os) { *os << c.name; }

class TreeChoiceTest : public VillageScene, public ::testing::WithParamInterface<TreeChoiceCase> {};

TEST_P(TreeChoiceTest, TwoCitizensStartingTogetherNeverShareATree) {
  const TreeChoiceCase& c = GetParam();
  Build({.trees = c.trees});
  scene->Step(kStep);  // the house spawns both citizens at its spawn point
  scene->Step(kStep);  // their first frame: each looks for a tree
  auto citizens = Citizens();
  ASSERT_EQ(citizens.size(), 2u);
  EXPECT_EQ(citizens[0]->CurrentTree(), &Tree(c.first));
  EXPECT_EQ(citizens[1]->CurrentTree(), &Tree(c.second));

  // And never later: trips, cuts and regrowth for a minute of play.
  for (int frame = 0; frame < 3000; ++frame) {
    scene->Step(kStep);
    GameTree* a = citizens[0]->CurrentTree();
    GameTree* b = citizens[1]->CurrentTree();
    ASSERT_FALSE(a && a == b) << "frame " << frame;
    for (GameTree* t : {a, b}) {
      if (t) {
        ASSERT_FALSE(t->IsAvailable) << "a tree walked to or cut must stay reserved";
      }
    }
  }
  EXPECT_GT(Wood(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeChoiceTest,
    ::testing::Values(TreeChoiceCase{"Nearest", {{9, 0, 0}, {4, 0, 0}, {0, 0, 6}, {-12, 0, 3}}, 1, 2},
                      // Equal distances keep registry order.
                      TreeChoiceCase{"Ties", {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CitizenTest, NightDuringTheCutCreditsNothingAndFreesTheTree) {
  // Both trees stand within reach of the spawn point: cutting starts at once
  // and lasts 1.05 s, so the dusk at 0.5 s falls into it.
  Build({.dailyTime = 0.5f, .trees = {{1.5f, 0, 0}, {-1.5f, 0, 0}}});
  auto cutting = [&] {
    auto c = Citizens();
    return c.size() == 2 && c[0]->Anim() && c[0]->Anim()->CurrentTrigger() == "Cut" && c[1]->Anim() &&
           c[1]->Anim()->CurrentTrigger() == "Cut";
  };
  ASSERT_TRUE(StepUntil(cutting, 0.4));
  ASSERT_TRUE(IsDay());
  ASSERT_FALSE(Tree(0).IsAvailable);
  ASSERT_FALSE(Tree(1).IsAvailable);

  ASSERT_TRUE(StepUntil([&] { return !IsDay(); }, 0.5));
  EXPECT_EQ(Wood(), 0);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Tree(i).IsAvailable) << "released at once";
    EXPECT_TRUE(Tree(i).Visual()->ActiveSelf()) << "still standing";
  }
  StepSeconds(0.4);  // the rest of the night: the stopped cut credits nothing later
  EXPECT_EQ(Wood(), 0);
  EXPECT_EQ(log.Count("Cutting down the tree"), 0);
}

TEST_F(CitizenTest, CutCreditsWoodAndBothBonusesShowsMarkerAndTreeRegrows) {
  // Sawmill level 3 adds 3 and sets the citizens' look to stage 1; smithy level 2 adds 2.
  Build({.trees = {{0, 0, 4}}, .sawmillLevel = 3, .smithyLevel = 2});
  GameTree& tree = Tree(0);
  const Vec3 authoredScale = tree.Visual()->Node().LocalScale();

  ASSERT_TRUE(StepUntil([&] { return Wood() > 0; }, 5));
  const double cutAt = scene->Time().time;
  EXPECT_EQ(Wood(), 1 + 3 + 2);
  EXPECT_FALSE(tree.Visual()->ActiveSelf());
  EXPECT_FALSE(tree.IsAvailable);
  EXPECT_EQ(haptics->requests, std::vector<HapticKind>{HapticKind::ShortPulse});
  SceneObject* marker = scene->FindByPath("PlusOneWood");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetComponentInChildren<TextLabel>()->Text(), "+6");
  ASSERT_NE(scene->FindByPath("CutEffect"), nullptr);

  auto citizens = Citizens();
  for (Citizen* c : citizens) {
    EXPECT_EQ(c->Level(), 3);
    EXPECT_EQ(c->Anim(), c->Object().FindDescendant("Skin1")->GetComponent<AnimDriver>());
  }
  // The other citizen found no free tree and keeps asking.
  EXPECT_GE(log.Count("Cant find tree!"), 1);
  for (Citizen* c : citizens) EXPECT_NE(c->CurrentTree(), &tree) << "the cutter walks home";

  StepSeconds(2.05);
  EXPECT_EQ(scene->FindByPath("PlusOneWood"), nullptr) << "the marker lives 2 s";
  EXPECT_EQ(scene->FindByPath("CutEffect"), nullptr) << "the cut effect lives 2 s";

  ASSERT_TRUE(StepUntil([&] { return tree.IsAvailable; }, 30));
  const double regrownAfter = scene->Time().time - cutAt;
  EXPECT_GE(regrownAfter, 20 - kStep);
  EXPECT_LE(regrownAfter, 30 + kStep);
  EXPECT_TRUE(tree.Visual()->ActiveSelf()) << "available the moment it reappears";
  EXPECT_LT(tree.Visual()->Node().LocalScale().x, 0.1f) << "growing from zero";
  StepSeconds(0.6);
  EXPECT_EQ(tree.Visual()->Node().LocalScale(), authoredScale);
}

TEST_F(CitizenTest, CitizensGoHomeAtNightAndWakeWarriorsWhoWakeThemAtDawn) {
  Build({.dailyTime = 12, .trees = {{6, 0, 0}, {-6, 0, 0}, {0, 0, -7}}, .smithyLevel = 1});
  StepSeconds(1);
  auto citizens = Citizens();
  auto warriors = Warriors();
  ASSERT_EQ(citizens.size(), 2u);
  ASSERT_EQ(warriors.size(), 2u);
  for (Warrior* w : warriors) EXPECT_FALSE(w->Object().ActiveSelf()) << "warriors sleep by day";
  for (Citizen* c : citizens) EXPECT_TRUE(c->Object().ActiveSelf());

  ASSERT_TRUE(StepUntil([&] { return !IsDay(); }, 12));
  // Recalled: each citizen walks home, wakes one warrior and falls asleep.
  ASSERT_TRUE(StepUntil(
      [&] { return !citizens[0]->Object().ActiveSelf() && !citizens[1]->Object().ActiveSelf(); }, 8));
  ASSERT_FALSE(IsDay());
  for (Citizen* c : citizens) {
    EXPECT_LE(Vec3::Distance(c->Node().Position(), Home()), citizenData->DistanceToMainHouse);
  }
  for (Warrior* w : warriors) {
    EXPECT_TRUE(w->Object().ActiveSelf());
    EXPECT_EQ(w->HealthPoints(), 10 + 1) << "smithy level 1 adds 1 hit point";
    EXPECT_EQ(w->Damage(), 1 + 1) << "and 1 strength";
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Tree(i).IsAvailable || !Tree(i).Visual()->ActiveSelf());

  // The warriors reach the rally marker and wait there.
  ASSERT_TRUE(StepUntil(
      [&] {
        return warriors[0]->Anim()->CurrentTrigger() == "Idle" && warriors[1]->Anim()->CurrentTrigger() == "Idle";
      },
      8));
  for (Warrior* w : warriors) EXPECT_LE(Vec3::Distance(w->Node().Position(), {0, 0, 10}), 1.5f + 1);

  // Dawn: no enemies, so they walk home at once, each waking one citizen.
  ASSERT_TRUE(StepUntil([&] { return IsDay(); }, 12));
  const int woodAtDawn = Wood();
  ASSERT_TRUE(StepUntil(
      [&] { return !warriors[0]->Object().ActiveSelf() && !warriors[1]->Object().ActiveSelf(); }, 10));
  for (Citizen* c : citizens) EXPECT_TRUE(c->Object().ActiveSelf());
  StepSeconds(4);
  EXPECT_GT(Wood(), woodAtDawn) << "the woken citizens work again";
}

TEST_F(CitizenTest, ACitizenRecalledAtDuskThatIsHomeOnlyAfterDawnGoesBackToWork) {
  // A far tree and short phases: the walk home outlasts the night.
  Build({.dailyTime = 3, .trees = {{0, 0, 28}, {2, 0, 28}}});
  ASSERT_TRUE(StepUntil([&] { return !IsDay(); }, 4));
  auto citizens = Citizens();
  ASSERT_EQ(citizens.size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return IsDay(); }, 4));
  Citizen& late = *citizens[0];
  ASSERT_TRUE(late.Object().ActiveSelf()) << "still walking home at dawn";
  ASSERT_GT(Vec3::Distance(late.Node().Position(), Home()), citizenData->DistanceToMainHouse);

  ASSERT_TRUE(StepUntil(
      [&] { return Vec3::Distance(late.Node().Position(), Home()) <= citizenData->DistanceToMainHouse; }, 10));
  StepSeconds(0.2);
  EXPECT_TRUE(late.Object().ActiveSelf());
  EXPECT_NE(late.CurrentTree(), nullptr) << "home by day, it works rather than stand idle until dusk";
}

TEST_F(CitizenTest, SawmillUpgradeByDaySendsTheCitizenHomeForItsNewLook) {
  Build({.trees = {{0, 0, 12}, {12, 0, 0}}});
  StepSeconds(0.5);
  Citizen& citizen = *Citizens()[0];
  GameTree* tree = citizen.CurrentTree();
  ASSERT_NE(tree, nullptr);
  SceneObject& stage0 = *citizen.Object().FindDescendant("Skin0");
  SceneObject& stage2 = *citizen.Object().FindDescendant("Skin2");
  ASSERT_TRUE(stage0.ActiveSelf());

  citizen.Upgrade(5);
  EXPECT_TRUE(tree->IsAvailable) << "the walk to the tree is dropped";
  EXPECT_TRUE(citizen.NeedsUpgrade());
  EXPECT_TRUE(stage0.ActiveSelf()) << "the look changes at home";

  ASSERT_TRUE(StepUntil([&] { return !citizen.NeedsUpgrade(); }, 10));
  EXPECT_LE(Vec3::Distance(citizen.Node().Position(), Home()), citizenData->DistanceToMainHouse);
  EXPECT_TRUE(stage2.ActiveSelf());
  EXPECT_FALSE(stage0.ActiveSelf());
  EXPECT_EQ(citizen.Anim(), stage2.GetComponent<AnimDriver>());
  StepSeconds(0.1);
  EXPECT_NE(citizen.CurrentTree(), nullptr) << "and it goes back to work";
}

TEST_F(CitizenTest, TreeWithoutAPathIsGivenBackAndAnotherOneIsCut) {
  // The wall splits the ground: the nearest tree stands on the far side.
  Build({.trees = {{8, 0, 0}, {-9, 0, 2}, {-9, 0, -2}}, .wallX = 4});
  GameTree& unreachable = Tree(0);
  ASSERT_TRUE(StepUntil([&] { return !unreachable.IsAvailable; }, 1)) << "chosen first, as the nearest";

  ASSERT_TRUE(StepUntil([&] { return Wood() >= 2; }, 20));
  EXPECT_TRUE(unreachable.IsAvailable) << "given back, not held for ever";
  EXPECT_TRUE(unreachable.Visual()->ActiveSelf()) << "never cut";
  EXPECT_GE(log.CountContaining("cannot reach tree 'Tree0'"), 1);
  for (Citizen* c : Citizens()) EXPECT_NE(c->CurrentTree(), &unreachable);
}

}  // namespace
}  // namespace hg::test
