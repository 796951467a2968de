#include "core/EventManager.h"

namespace hg {

void EventManager::FirstNightStartEvent() { onFirstNightStart_.Raise(); }
void EventManager::MainHouseFirstUpgradeEvent() { onMainHouseFirstUpgrade_.Raise(); }
void EventManager::MainHouseFirstClickEvent() { onMainHouseFirstClick_.Raise(); }
void EventManager::BankBuildingStartEvent() { onBankBuildingStarted_.Raise(); }
void EventManager::TapToStartEvent() { onTapToStart_.Raise(); }

// Every wallet change asks for a save after its own subscribers have seen the
// new amount, so the throttled saver always stores what the HUD shows.
void EventManager::MoneyUpdateEvent() {
  onMoneyUpdate_.Raise();
  requireSave_.Raise();
}

void EventManager::WoodUpdateEvent() {
  onWoodUpdate_.Raise();
  requireSave_.Raise();
}

void EventManager::InteractiveChange(bool value) { onInteractiveChange_.Raise(value); }
void EventManager::DayStartEvent() { onDayStart_.Raise(); }
void EventManager::NightStartEvent() { onNightStart_.Raise(); }
void EventManager::GameLoseEvent() { onGameLose_.Raise(); }
void EventManager::GameWinEvent() { onGameWin_.Raise(); }

}  // namespace hg
