// The wallet and its HUD counters.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestScene.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "platform/scene/Log.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// PlayerData names its record, so "StartCounts" must match the Name that Build gives it. The last
// test removes this field by its exact text, leading comma included, to keep the JSON valid.
constexpr const char* kWallet = R"({"objects": [
  {"name": "Hub", "components": [{"type": "EventManager"}]},
  {"name": "Wallet", "components": [{"type": "Player", "PlayerData": "StartCounts"}]},
  {"name": "HUD", "children": [
    {"name": "Money", "components": [{"type": "TextLabel"}]},
    {"name": "Wood", "components": [{"type": "TextLabel"}]}],
   "components": [{"type": "UIManager", "moneyCount": "HUD/Money", "woodCount": "HUD/Wood"}]}
]})";

// Notes every wallet announcement with the amount its subscribers read.
class WalletListener : public Component {
 public:
  // Subscribing needs a live hub, so this component is spawned only after the scene is built.
  void Awake() override {
    auto& hub = *EventManager::Instance();
    hub.onMoneyUpdate().Subscribe(this, &WalletListener::Money);
    hub.onWoodUpdate().Subscribe(this, &WalletListener::Wood);
    hub.requireSave().Subscribe(this, &WalletListener::Save);
  }
  // The amount is read during the callback, so an announcement made before the wallet was written
  // would record the old number.
  void Money() { heard.push_back("money " + std::to_string(Player::Instance()->Money)); }
  void Wood() { heard.push_back("wood " + std::to_string(Player::Instance()->Wood)); }
  void Save() { heard.push_back("save"); }
  std::vector<std::string> heard;
};

class WalletTest : public SceneFixture {
 protected:
  // Wood comes before money here and in WalletCase; both are ints, so swapped arguments would
  // compile unnoticed. The record is handed to the library before the scene is built, because the
  // wallet refers to it by name.
  void Build(int wood = 10, int money = 10) {
    auto counts = std::make_shared<PlayerData>();
    counts->Name = "StartCounts";
    counts->WoodStartCount = wood;
    counts->MoneyStartCount = money;
    BuildTestScene(scene, kWallet, {}, {counts});
    player = Player::Instance();
    ASSERT_NE(player, nullptr);
  }
  std::string Label(const char* path) const { return scene.FindByPath(path)->GetComponent<TextLabel>()->Text(); }

  LogCapture log;
  Player* player = nullptr;
};

struct WalletCase {
  const char* name;
  int wood, money;  // start counts
  std::function<void(Player&)> change;
  int expectedWood, expectedMoney;
  std::vector<std::string> heard;
};

class WalletChangeTest : public WalletTest, public ::testing::WithParamInterface<WalletCase> {};

// The listener joins after Build, so only the change under test is recorded. No frame is stepped,
// which means the announcements must come within the call itself.
TEST_P(WalletChangeTest, ClampsAndAnnouncesOnce) {
  const WalletCase& c = GetParam();
  Build(c.wood, c.money);
  auto& listener = Spawn<WalletListener>("Listener");
  c.change(*player);
  EXPECT_EQ(player->Wood, c.expectedWood);
  EXPECT_EQ(player->Money, c.expectedMoney);
  EXPECT_EQ(listener.heard, c.heard);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Taking 15 from 10 stops at 0, and changes that leave the amount as it was are still announced
// and saved. Adding kMax to 10 stops at kMax. Decreasing by kMin adds instead: 10 - kMin lies
// beyond kMax, so it stops there too.
INSTANTIATE_TEST_SUITE_P(
    Operations, WalletChangeTest,
    ::testing::Values(
        WalletCase{"DecreaseWoodBelowZero", 10, 10, [](Player& p) { p.DecreaseWood(15); }, 0, 10, {"wood 0", "save"}},
        WalletCase{"DecreaseWoodOnEmpty", 0, 10, [](Player& p) { p.DecreaseWood(1); }, 0, 10, {"wood 0", "save"}},
        WalletCase{"IncreaseWood", 10, 10, [](Player& p) { p.IncreaseWood(7); }, 17, 10, {"wood 17", "save"}},
        WalletCase{"DecreaseMoney", 10, 10, [](Player& p) { p.DecreaseMoney(4); }, 10, 6, {"money 6", "save"}},
        WalletCase{"DecreaseMoneyByZero", 10, 10, [](Player& p) { p.DecreaseMoney(0); }, 10, 10, {"money 10", "save"}},
        WalletCase{"IncreaseMoneyByZero", 10, 10, [](Player& p) { p.IncreaseMoney(0); }, 10, 10, {"money 10", "save"}},
        WalletCase{"IncreaseMoneySaturates", 10, 10, [](Player& p) { p.IncreaseMoney(kMax); }, 10, kMax,
                   {"money " + std::to_string(kMax), "save"}},
        WalletCase{"DecreaseByMostNegativeSaturates", 10, 10, [](Player& p) { p.DecreaseWood(kMin); }, kMax, 10,
                   {"wood " + std::to_string(kMax), "save"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalletTest, StartsFromTheRecordAndHudFollowsEveryChange) {
  Build(12, 34);
  EXPECT_EQ(player->Wood, 12);
  EXPECT_EQ(player->Money, 34);
  // Amounts set during creation (the save loader's way) show from the first frame.
  player->Wood = 1234567;
  // The assignment above goes past IncreaseWood and DecreaseWood, so the labels are read only
  // after a frame has run.
  scene.Step(kFrame);
  EXPECT_EQ(Label("HUD/Wood"), "1234567");
  EXPECT_EQ(Label("HUD/Money"), "34");
  player->DecreaseMoney(40);
  // No frame passes between the change and this check: the counter is rewritten during the call.
  // 34 - 40 is held at 0.
  EXPECT_EQ(Label("HUD/Money"), "0");
  player->IncreaseWood(3);
  EXPECT_EQ(Label("HUD/Wood"), "1234570");
}

TEST_F(WalletTest, DestroyedHudLeavesTheHub) {
  Build();
  // The hub is a separate object from the HUD, so this pointer stays valid after the HUD is
  // destroyed. The HUD was the only subscriber to both lists, which is why their counts must fall
  // to zero.
  auto* hub = EventManager::Instance();
  scene.DestroyImmediate(*scene.FindByPath("HUD"));
  EXPECT_EQ(hub->onMoneyUpdate().Count(), 0u);
  EXPECT_EQ(hub->onWoodUpdate().Count(), 0u);
}

TEST_F(WalletTest, HudDestroyedAfterTheHubSkipsItsUnsubscription) {
  Build();
  // The order matters: with the hub gone first, the HUD finds nothing to unsubscribe from. It must
  // get through its destruction with a single logged message, although it had joined two lists.
  scene.DestroyImmediate(*scene.FindByPath("Hub"));
  scene.DestroyImmediate(*scene.FindByPath("HUD"));
  EXPECT_EQ(log.Count("Can't find object of type: EventManager"), 1);
}

TEST_F(WalletTest, MissingStartRecordLeavesAnEmptyWallet) {
  std::string json = kWallet;
  json.replace(json.find(R"(, "PlayerData": "StartCounts")"), std::string(R"(, "PlayerData": "StartCounts")").size(), "");
  // Build isn't used, since it would supply the record; the player member therefore stays null and
  // the wallet is read through Player::Instance(). Creation must still succeed, with both amounts
  // at 0 and one message logged.
  BuildTestScene(scene, json);
  EXPECT_EQ(Player::Instance()->Wood, 0);
  EXPECT_EQ(Player::Instance()->Money, 0);
  EXPECT_EQ(log.CountContaining("no PlayerData"), 1);
}

}  // namespace
}  // namespace hg::test
