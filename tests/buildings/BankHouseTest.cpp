// The bank in a small scene: trades at level 2 in both directions through
// its two buttons, whose interactable flags follow the wallet; the rate only
// changes when an upgrade completes; the registry slot lives with the bank.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BankHouse.h"
#include "buildings/BankHouseData.h"
#include "core/EntitiesManager.h"
#include "HouseKindsScene.h"

namespace hg::test {
namespace {

// Builds a bank with its labels and buttons from scene JSON, restores it from a saved record and
// trades by clicking the buttons, so the authored paths and click bindings are exercised along
// with the bank's arithmetic. Each test calls BuildBank first and InitState next, because the
// saved level decides the price that the labels show. Wallet changes then drive the interactable
// flags without any frame being stepped; frames pass only in the upgrade test, where the countdown
// needs time. The object names below must match the paths in the component's fields and in the
// tests.
const char* const kBank = R"({"name": "Bank", "tag": "House", "components": [
  {"type": "InteractiveComponent"},
  {"type": "BankHouse", "BasicHouseData": "Bank", "BankHouseData": "Bank",
   "levelText": "Bank/Level", "upgradeButton": "Bank/UpgradeButton",
   "woodToMoneyButton": "Bank/WoodToMoneyButton", "moneyToWoodButton": "Bank/MoneyToWoodButton",
   "transactionText": "Bank/Transaction", "woodText": "Bank/Wood", "moneyResultText": "Bank/MoneyResult",
   "moneyText": "Bank/Money", "woodResultText": "Bank/WoodResult"}],
  "children": [
    {"name": "Level", "components": [{"type": "TextLabel"}]},
    {"name": "UpgradeButton", "components": [{"type": "UiButton", "clickTarget": "Bank",
                                              "clickComponent": "BankHouse", "clickAction": "Upgrade"}]},
    {"name": "WoodToMoneyButton", "components": [{"type": "UiButton", "clickTarget": "Bank",
                                                  "clickComponent": "BankHouse", "clickAction": "ConvertWoodToMoney"}]},
    {"name": "MoneyToWoodButton", "components": [{"type": "UiButton", "clickTarget": "Bank",
                                                  "clickComponent": "BankHouse", "clickAction": "ConvertMoneyToWood"}]},
    {"name": "Transaction", "components": [{"type": "TextLabel"}]},
    {"name": "Wood", "components": [{"type": "TextLabel"}]},
    {"name": "MoneyResult", "components": [{"type": "TextLabel"}]},
    {"name": "Money", "components": [{"type": "TextLabel"}]},
    {"name": "WoodResult", "components": [{"type": "TextLabel"}]}]})";

class BankScene : public HouseKindsScene {
 protected:
  // One record serves both data fields of the scene JSON, which look it up by the name "Bank"; the
  // lower-case id is the one the tests put in their saved records. The returned bank still has no
  // saved state, so the caller passes it a record through InitState before reading labels.
  BankHouse& BuildBank(int koeff = 1) {
    auto record = std::make_shared<BankHouseData>();
    record->Name = "Bank";
    record->Id = "bank";
    record->TransactionValueKoeff = koeff;
    Build(kBank, {record});
    return Get<BankHouse>();
  }
  /// transaction value, wood paid, money received, money paid, wood received.
  std::vector<std::string> Labels() {
    return {Text("Bank/Transaction"), Text("Bank/Wood"), Text("Bank/MoneyResult"), Text("Bank/Money"),
            Text("Bank/WoodResult")};
  }
  UiButton& WoodToMoney() { return At<UiButton>("Bank/WoodToMoneyButton"); }
  UiButton& MoneyToWood() { return At<UiButton>("Bank/MoneyToWoodButton"); }
};

// Walks one wallet through a table of clicks, each row starting from the balances the row before
// left. At level 2 a trade takes 9 of one resource and gives 1 of the other.
TEST_F(BankScene, TradesAtLevelTwoWhileTheWalletHoldsThePrice) {
  BankHouse& bank = BuildBank();
  bank.InitState(Saved("bank", 2));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"9", "9", "1", "9", "1"}));
  Wallet().IncreaseWood(18);
  Wallet().IncreaseMoney(9);

  // None presses nothing, so the first row checks the flags that filling the wallet alone has set.
  enum Press { None, WoodForMoney, MoneyForWood };
  struct Row {
    Press press;
    bool takesEffect;
    int wood, money;
    bool woodToMoneyOn, moneyToWoodOn;
  };
  const std::vector<Row> rows = {
      {None, false, 18, 9, true, true},           // exactly the price in money
      {WoodForMoney, true, 9, 10, true, true},    // exactly the price in wood
      {WoodForMoney, true, 0, 11, false, true},
      {WoodForMoney, false, 0, 11, false, true},  // refused by the button
      {MoneyForWood, true, 1, 2, false, false},
      {MoneyForWood, false, 1, 2, false, false},
  };
  // The order of the rows matters: wood goes 18, 9, 0 while money goes 9, 10, 11, and the trade
  // back then leaves 0 + 1 wood and 11 - 9 = 2 money, too little for either button.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& r = rows[i];
    if (r.press == WoodForMoney) {
      // Click reports whether the press was accepted, so a refused row expects false here and
      // unchanged balances below.
      EXPECT_EQ(WoodToMoney().Click(), r.takesEffect);
    } else if (r.press == MoneyForWood) {
      EXPECT_EQ(MoneyToWood().Click(), r.takesEffect);
    }
    EXPECT_EQ(Wallet().Wood, r.wood);
    EXPECT_EQ(Wallet().Money, r.money);
    EXPECT_EQ(WoodToMoney().Interactable(), r.woodToMoneyOn);
    EXPECT_EQ(MoneyToWood().Interactable(), r.moneyToWoodOn);
  }
}

// The factor multiplies both sides of a trade, leaving the rate alone: 9 * 5 = 45 paid for 1 * 5 =
// 5 received. From 50 wood one click therefore leaves 5 wood and 5 money.
TEST_F(BankScene, KoeffScalesBothTrades) {
  BankHouse& bank = BuildBank(5);
  bank.InitState(Saved("bank", 2));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"9", "45", "5", "45", "5"}));
  Wallet().IncreaseWood(50);
  ASSERT_TRUE(WoodToMoney().Click());
  EXPECT_EQ(Wallet().Wood, 5);
  EXPECT_EQ(Wallet().Money, 5);
}

TEST_F(BankScene, RateChangesOnlyWhenTheUpgradeCompletes) {
  BankHouse& bank = BuildBank();
  bank.InitState(Saved("bank", 1));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"10", "10", "1", "10", "1"}));
  // 19 money covers the level 1 price of 10, while 9 wood falls one short of it; the same 9 wood
  // will be enough at the level 2 price.
  Wallet().IncreaseMoney(19);
  Wallet().IncreaseWood(9);
  EXPECT_TRUE(MoneyToWood().Interactable());
  EXPECT_FALSE(WoodToMoney().Interactable());

  ASSERT_TRUE(At<UiButton>("Bank/UpgradeButton").Click());  // pays 10 of the 19
  EXPECT_FALSE(MoneyToWood().Interactable());               // 9 money is below the price of 10
  // 59 seconds are 236 quarter-second frames, one second short of the end of the upgrade, so the
  // old price must still stand.
  Seconds(59);
  EXPECT_EQ(Labels()[0], "10");
  Seconds(1);
  EXPECT_EQ(Text("Bank/Level"), "LVL 2");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"9", "9", "1", "9", "1"}));
  // The completed upgrade re-checks the buttons against the new price.
  EXPECT_TRUE(MoneyToWood().Interactable());
  EXPECT_TRUE(WoodToMoney().Interactable());
}

// Holding a trade's button: the press trades at once, the first repeat comes
// half a second later, and from about 2.3 s on the pace is 20 a second.
TEST_F(BankScene, AHeldButtonRepeatsTheTradeFasterAndFaster) {
  BankHouse& bank = BuildBank();
  bank.InitState(Saved("bank", 2));  // 9 wood for 1 money
  Wallet().IncreaseWood(9 * 1000);
  ASSERT_TRUE(bank.HoldTrade(BankTrade::SellWood));
  struct Row {
    double heldSeconds;
    int trades;
  };
  const std::vector<Row> rows = {{0, 1}, {0.25, 1}, {0.5, 2}, {1, 3}, {2, 8}, {3, 1 + 11 + 14}, {4, 1 + 11 + 34},
                                 {5, 1 + 11 + 54}};
  double held = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.heldSeconds);
    StepFrames(static_cast<int>((r.heldSeconds - held) / kQuarter), kQuarter);
    held = r.heldSeconds;
    EXPECT_EQ(Wallet().Money, r.trades);
    EXPECT_EQ(Wallet().Wood, 9 * (1000 - r.trades));  // every trade at the bank's price
  }
  bank.ReleaseTrade();
  EXPECT_FALSE(bank.HeldTrade());
  Seconds(2);
  EXPECT_EQ(Wallet().Money, 66);
}

TEST_F(BankScene, AHoldEndsWhereTheBanksRulesEndTheTrade) {
  BankHouse& bank = BuildBank();
  bank.InitState(Saved("bank", 2));
  Wallet().IncreaseWood(9 * 3 + 5);
  Wallet().IncreaseMoney(20);

  // The wallet runs dry: the fourth trade is not made and the hold ends.
  ASSERT_TRUE(bank.HoldTrade(BankTrade::SellWood));
  Seconds(5);
  EXPECT_EQ(Wallet().Wood, 5);
  EXPECT_EQ(Wallet().Money, 23);
  EXPECT_FALSE(bank.HeldTrade());

  // A greyed button refuses the press: nothing is traded.
  EXPECT_FALSE(bank.HoldTrade(BankTrade::SellWood));
  EXPECT_EQ(Wallet().Wood, 5);

  // Holding the other trade lets go of the first; a closed panel lets go of both.
  ASSERT_TRUE(bank.HoldTrade(BankTrade::BuyWood));
  EXPECT_EQ(bank.HeldTrade(), BankTrade::BuyWood);
  EXPECT_EQ(Wallet().Money, 14);
  MoneyToWood().Object().SetActive(false);
  Seconds(2);
  EXPECT_FALSE(bank.HeldTrade());
  EXPECT_EQ(Wallet().Money, 14);
  EXPECT_EQ(Wallet().Wood, 6);
}

TEST_F(BankScene, RegistrySlotLivesWithTheBank) {
  BankHouse& bank = BuildBank();
  bank.InitState(Saved("bank", 1, false));
  // The reference was taken while the bank was active, since the fixture's Get finds components on
  // active objects only.
  bank.Object().SetActive(false);  // unbuilt: still registered
  auto& registry = Get<EntitiesManager>();
  EXPECT_EQ(registry.BankHouse.Get(), &bank);
  scene.DestroyImmediate(bank.Object());
  // The bank is destroyed at this point, so the test uses nothing but its address, to check that
  // the slot let go of it.
  EXPECT_FALSE(registry.BankHouse.Refers(&bank));
  // Wallet changes after the bank is gone reach no destroyed handler.
  Wallet().IncreaseWood(3);
  EXPECT_EQ(Wallet().Wood, 3);
}

}  // namespace
}  // namespace hg::test
