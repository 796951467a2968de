// The hub: every raise operation reaches its own list, wallet changes ask for
// a save after their own list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// Subscribes a recorder to every list, each entry writing the list's name.
class HubRecorder : public Component {
 public:
  void Listen(EventManager& hub) {
    Add(hub.onTapToStart(), "onTapToStart");
    Add(hub.onMoneyUpdate(), "onMoneyUpdate");
    Add(hub.onWoodUpdate(), "onWoodUpdate");
    // This list passes a bool, so it can't go through Add, which takes a CallbackList<> without
    // arguments. The value is written after the name, so raising false and raising true leave
    // different entries.
    hub.onInteractiveChange().Subscribe(WeakToken(), &heard, [this](bool v) {
      heard.push_back(std::string("onInteractiveChange ") + (v ? "true" : "false"));
    });
    Add(hub.onDayStart(), "onDayStart");
    Add(hub.onNightStart(), "onNightStart");
    Add(hub.onFirstNightStart(), "onFirstNightStart");
    Add(hub.onGameLose(), "onGameLose");
    Add(hub.onGameWin(), "onGameWin");
    Add(hub.requireSave(), "requireSave");
    Add(hub.onBankBuildingStarted(), "onBankBuildingStarted");
    Add(hub.onMainHouseFirstClick(), "onMainHouseFirstClick");
    Add(hub.onMainHouseFirstUpgrade(), "onMainHouseFirstUpgrade");
  }
  std::vector<std::string> heard;

 private:
  // The callback runs after Add has returned, so it keeps its own copy of name; a reference to the
  // parameter would dangle by then.
  void Add(CallbackList<>& list, std::string name) {
    list.Subscribe(WeakToken(), &heard, [this, name] { heard.push_back(name); });
  }
};

struct RaiseCase {
  const char* name;
  std::function<void(EventManager&)> raise;
  std::vector<std::string> heard;
};

class HubRaiseTest : public SceneFixture, public ::testing::WithParamInterface<RaiseCase> {};

// The recorder listens to the whole hub before the raise, and the full vector is compared. An
// extra list, a missing one, a repeated raise or a wrong order therefore each fail the case.
TEST_P(HubRaiseTest, RaisesOnlyItsOwnList) {
  auto& hub = Spawn<EventManager>("Hub");
  auto& recorder = Spawn<HubRecorder>("Recorder");
  recorder.Listen(hub);
  GetParam().raise(hub);
  EXPECT_EQ(recorder.heard, GetParam().heard);
}

// Operations without arguments are given as member pointers, which std::function calls on the hub
// it receives; InteractiveChange needs a bool, so lambdas fix its value. The two wallet rows
// expect their own entry first and requireSave second. The last lambda makes each row's name the
// test suffix, so names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Operations, HubRaiseTest,
    ::testing::Values(
        RaiseCase{"FirstNightStart", &EventManager::FirstNightStartEvent, {"onFirstNightStart"}},
        RaiseCase{"MainHouseFirstUpgrade", &EventManager::MainHouseFirstUpgradeEvent, {"onMainHouseFirstUpgrade"}},
        RaiseCase{"MainHouseFirstClick", &EventManager::MainHouseFirstClickEvent, {"onMainHouseFirstClick"}},
        RaiseCase{"BankBuildingStart", &EventManager::BankBuildingStartEvent, {"onBankBuildingStarted"}},
        RaiseCase{"TapToStart", &EventManager::TapToStartEvent, {"onTapToStart"}},
        RaiseCase{"MoneyUpdate", &EventManager::MoneyUpdateEvent, {"onMoneyUpdate", "requireSave"}},
        RaiseCase{"WoodUpdate", &EventManager::WoodUpdateEvent, {"onWoodUpdate", "requireSave"}},
        RaiseCase{"InteractiveOff", [](EventManager& h) { h.InteractiveChange(false); }, {"onInteractiveChange false"}},
        RaiseCase{"InteractiveOn", [](EventManager& h) { h.InteractiveChange(true); }, {"onInteractiveChange true"}},
        RaiseCase{"DayStart", &EventManager::DayStartEvent, {"onDayStart"}},
        RaiseCase{"NightStart", &EventManager::NightStartEvent, {"onNightStart"}},
        RaiseCase{"GameLose", &EventManager::GameLoseEvent, {"onGameLose"}},
        RaiseCase{"GameWin", &EventManager::GameWinEvent, {"onGameWin"}}),
    [](const auto& info) { return std::string(info.param.name); });

using HubTest = SceneFixture;

// Saver never calls Listen; it only lends its token to one subscription. With no listener on the
// money and wood lists, one call of each update must still bring the count to 2.
TEST_F(HubTest, WalletUpdatesAskForASaveEvenWithNoListeners) {
  auto& hub = Spawn<EventManager>("Hub");
  int saves = 0;
  auto& owner = Spawn<HubRecorder>("Saver");
  hub.requireSave().Subscribe(owner.WeakToken(), &saves, [&saves] { ++saves; });
  hub.MoneyUpdateEvent();
  hub.WoodUpdateEvent();
  EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace hg::test
