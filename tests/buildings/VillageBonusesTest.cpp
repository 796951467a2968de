// The smithy's and the towers house's values as the rest of the village reads
// them: through the registry, from the moment the saved state arrives (built
// or not), changed only by a completed upgrade, which also hands the smithy's
// new level to every registered warrior.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/SmithyHouse.h"
#include "buildings/SmithyHouseData.h"
#include "buildings/TowersHouse.h"
#include "buildings/TowersHouseData.h"
#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "HouseKindsScene.h"

namespace hg::test {
namespace {

// Two sibling objects separated by a comma, with no enclosing brackets, so this text is a fragment
// and not a complete JSON document. The smithy's strength and the towers' damage each list two
// labels, which lets the tests check that every listed label is written.
const char* const kHouses = R"(
  {"name": "Smithy", "tag": "House", "components": [
    {"type": "InteractiveComponent"},
    {"type": "SmithyHouse", "BasicHouseData": "Smithy", "SmithyHouseData": "Smithy",
     "upgradeButton": "Smithy/UpgradeButton", "strengthTexts": ["Smithy/Strength", "Smithy/StrengthBig"],
     "hpText": "Smithy/HP", "woodText": "Smithy/Wood", "moneyText": "Smithy/Money"}],
    "children": [
      {"name": "UpgradeButton", "components": [{"type": "UiButton", "clickTarget": "Smithy",
                                                "clickComponent": "SmithyHouse", "clickAction": "Upgrade"}]},
      {"name": "Strength", "components": [{"type": "TextLabel"}]},
      {"name": "StrengthBig", "components": [{"type": "TextLabel"}]},
      {"name": "HP", "components": [{"type": "TextLabel"}]},
      {"name": "Wood", "components": [{"type": "TextLabel"}]},
      {"name": "Money", "components": [{"type": "TextLabel"}]}]},
  {"name": "Towers", "tag": "House", "components": [
    {"type": "InteractiveComponent"},
    {"type": "TowersHouse", "BasicHouseData": "Towers", "TowersHouseData": "Towers",
     "upgradeButton": "Towers/UpgradeButton", "dmgTexts": ["Towers/Damage", "Towers/DamageSign"]}],
    "children": [
      {"name": "UpgradeButton", "components": [{"type": "UiButton", "clickTarget": "Towers",
                                                "clickComponent": "TowersHouse", "clickAction": "Upgrade"}]},
      {"name": "Damage", "components": [{"type": "TextLabel"}]},
      {"name": "DamageSign", "components": [{"type": "TextLabel"}]}]})";

// Both tests start from the same state: the two houses restored at level 3 and inactive. A test
// that needs them working has to switch them on itself.
class VillageBonuses : public HouseKindsScene {
 protected:
  void SetUp() override {
    // Name repeats the string the scene JSON gives as the house's data, while Id is the key that
    // the saved state below uses. Changing one side without the other breaks the match.
    auto smithy = std::make_shared<SmithyHouseData>();
    smithy->Name = "Smithy";
    smithy->Id = "smithy";
    // Start value plus one increase for each level above the first: 2, 7, 12, 17 for levels 1 to
    // 4. The other three bonuses keep the record's defaults and come out equal to the level, so
    // only money can be told apart from them.
    smithy->AdditionalMoney = 2;
    smithy->AdditionalMoneyIncreaseValue = 5;
    auto towers = std::make_shared<TowersHouseData>();
    towers->Name = "Towers";
    towers->Id = "towers";
    // Follows the same rule as the smithy's money: 2, 5, 8, 11 for levels 1 to 4.
    towers->Damage = 2;
    towers->DamageIncreaseValue = 3;
    Build(kHouses, {smithy, towers});
    smithy_ = &Get<SmithyHouse>();
    towers_ = &Get<TowersHouse>();
    // Both restored at level 3 and, as their construction sites do, kept
    // inactive: not built yet.
    smithy_->InitState(Saved("smithy", 3, false));
    smithy_->Object().SetActive(false);
    towers_->InitState(Saved("towers", 3, false));
    towers_->Object().SetActive(false);
  }

  /// strength (both labels), hp, wood, money as the smithy's labels show them.
  std::vector<std::string> SmithyLabels() {
    return {Text("Smithy/Strength"), Text("Smithy/StrengthBig"), Text("Smithy/HP"), Text("Smithy/Wood"),
            Text("Smithy/Money")};
  }
  EntitiesManager& Registry() { return Get<EntitiesManager>(); }

  // Borrowed from the built scene and null until SetUp has run Build.
  SmithyHouse* smithy_ = nullptr;
  TowersHouse* towers_ = nullptr;
};

TEST_F(VillageBonuses, UnbuiltHousesAreReadableThroughTheRegistry) {
  SmithyHouse* smithy = Registry().SmithyHouse.Get();
  TowersHouse* towers = Registry().TowersHouse.Get();
  // The fixture's pointers are addresses of real components, so equality also proves that the
  // registry's pointers are not null before they are dereferenced below.
  ASSERT_EQ(smithy, smithy_);
  ASSERT_EQ(towers, towers_);
  EXPECT_EQ(smithy->Level(), 3);
  EXPECT_EQ(smithy->AdditionalStrength(), 3);
  EXPECT_EQ(smithy->AdditionalHP(), 3);
  EXPECT_EQ(smithy->AdditionalWood(), 3);
  EXPECT_EQ(smithy->AdditionalMoney(), 12);  // 2 + 2 x 5
  EXPECT_EQ(towers->Level(), 3);
  EXPECT_EQ(towers->Damage(), 8);  // 2 + 2 x 3
  EXPECT_EQ(SmithyLabels(), (std::vector<std::string>{"3", "3", "3", "3", "12"}));
  EXPECT_EQ(Text("Towers/Damage"), "8");
  EXPECT_EQ(Text("Towers/DamageSign"), "8");
}

TEST_F(VillageBonuses, OnlyCompletedUpgradesChangeTheBonusesAndWarriorsLearnTheLevel) {
  // Two sleeping warriors (inactive by day) in the registry.
  std::vector<Warrior*> warriors;
  for (const char* name : {"Sleeper1", "Sleeper2"}) {
    // The object is switched off before the component is added and awakened, so the warrior is
    // never active in this test.
    SceneObject& o = scene.CreateObject(name);
    o.SetActive(false);
    warriors.push_back(&o.AddComponent<Warrior>());
    scene.Awaken(o);
    // Registered by hand, since the smithy's new level is expected to reach the warriors listed
    // here.
    Registry().Warriors.push_back(warriors.back());
  }
  // The upgrade buttons are children of the houses, so the houses are switched on before the
  // clicks.
  smithy_->Object().SetActive(true);
  towers_->Object().SetActive(true);
  Wallet().IncreaseMoney(100);  // both upgrades from level 3 cost 44
  ASSERT_TRUE(At<UiButton>("Smithy/UpgradeButton").Click());
  ASSERT_TRUE(At<UiButton>("Towers/UpgradeButton").Click());
  // Both costs are taken at the click, not on completion: 100 - 2 x 44 = 12. The smithy's bonus of
  // 12 checked below is a separate number that happens to be equal.
  EXPECT_EQ(Wallet().Money, 12);

  Seconds(100);  // the upgrade from level 3 takes 101 s
  EXPECT_EQ(smithy_->AdditionalMoney(), 12);
  EXPECT_EQ(towers_->Damage(), 8);
  EXPECT_EQ(Text("Towers/Damage"), "8");
  // Still 1 although the smithy stands at level 3: being in the registry does not pass the level
  // on, only a finished upgrade does.
  EXPECT_EQ(warriors[0]->Level(), 1);

  // Brings the total to the full 101 s, so both upgrades are complete from here on.
  Seconds(1);
  EXPECT_EQ(smithy_->Level(), 4);
  EXPECT_EQ(smithy_->AdditionalStrength(), 4);
  // Three increases above level 1: 2 + 3 x 5 = 17, and for the towers' damage 2 + 3 x 3 = 11.
  EXPECT_EQ(smithy_->AdditionalMoney(), 17);
  EXPECT_EQ(SmithyLabels(), (std::vector<std::string>{"4", "4", "4", "4", "17"}));
  EXPECT_EQ(towers_->Level(), 4);
  EXPECT_EQ(towers_->Damage(), 11);
  EXPECT_EQ(Text("Towers/Damage"), "11");
  EXPECT_EQ(Text("Towers/DamageSign"), "11");
  // The warriors go from 1 straight to 4, so they take the smithy's level itself and do not count
  // up by one per upgrade.
  for (Warrior* w : warriors) EXPECT_EQ(w->Level(), 4);
}

}  // namespace
}  // namespace hg::test
