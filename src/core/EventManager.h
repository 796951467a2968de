#pragma once
// The village's event hub: thirteen named callback lists through which the
// day/night cycle, the wallet, the interactivity switch and the tutorial's
// milestones are announced. Senders and receivers never know each other.
#include "platform/scene/CallbackList.h"
#include "platform/scene/Singleton.h"

namespace hg {

class EventManager : public Singleton<EventManager> {
 public:
  // The lists, in the hub's order. Subscribe and Unsubscribe on them are the
  // only ways to change them; raising one directly equals its raise operation.

  /// Raised by TapToStartEvent().
  CallbackList<>& onTapToStart() { return onTapToStart_; }
  /// Raised by MoneyUpdateEvent(), after the wallet's money has changed.
  CallbackList<>& onMoneyUpdate() { return onMoneyUpdate_; }
  /// Raised by WoodUpdateEvent(), after the wallet's wood has changed.
  CallbackList<>& onWoodUpdate() { return onWoodUpdate_; }
  /// Raised by InteractiveChange(value) with the new touch state.
  CallbackList<bool>& onInteractiveChange() { return onInteractiveChange_; }
  /// Raised by DayStartEvent() at dawn (the day counter already has its new value).
  CallbackList<>& onDayStart() { return onDayStart_; }
  /// Raised by NightStartEvent() at dusk.
  CallbackList<>& onNightStart() { return onNightStart_; }
  /// Raised by FirstNightStartEvent() at dusk while the first-run flag is set, before onNightStart.
  CallbackList<>& onFirstNightStart() { return onFirstNightStart_; }
  /// Raised by GameLoseEvent().
  CallbackList<>& onGameLose() { return onGameLose_; }
  /// Raised by GameWinEvent().
  CallbackList<>& onGameWin() { return onGameWin_; }
  /// Raised after onMoneyUpdate and after onWoodUpdate, even when those are empty.
  CallbackList<>& requireSave() { return requireSave_; }
  /// Raised by BankBuildingStartEvent().
  CallbackList<>& onBankBuildingStarted() { return onBankBuildingStarted_; }
  /// Raised by MainHouseFirstClickEvent().
  CallbackList<>& onMainHouseFirstClick() { return onMainHouseFirstClick_; }
  /// Raised by MainHouseFirstUpgradeEvent().
  CallbackList<>& onMainHouseFirstUpgrade() { return onMainHouseFirstUpgrade_; }

  // Raise operations: each calls its list's current entries in subscription order.

  void FirstNightStartEvent();
  void MainHouseFirstUpgradeEvent();
  void MainHouseFirstClickEvent();
  void BankBuildingStartEvent();
  void TapToStartEvent();
  /// Raises onMoneyUpdate, then requireSave.
  void MoneyUpdateEvent();
  /// Raises onWoodUpdate, then requireSave.
  void WoodUpdateEvent();
  /// Raises onInteractiveChange, passing `value` to every callback.
  void InteractiveChange(bool value);
  void DayStartEvent();
  void NightStartEvent();
  void GameLoseEvent();
  void GameWinEvent();

 private:
  CallbackList<> onTapToStart_;
  CallbackList<> onMoneyUpdate_;
  CallbackList<> onWoodUpdate_;
  CallbackList<bool> onInteractiveChange_;
  CallbackList<> onDayStart_;
  CallbackList<> onNightStart_;
  CallbackList<> onFirstNightStart_;
  CallbackList<> onGameLose_;
  CallbackList<> onGameWin_;
  CallbackList<> requireSave_;
  CallbackList<> onBankBuildingStarted_;
  CallbackList<> onMainHouseFirstClick_;
  CallbackList<> onMainHouseFirstUpgrade_;
};

}  // namespace hg
