/*
 * Runs the view side of a building: taps, upgrade panel, labels, skin, countdown and notices,
 * around a model that holds level, cost and timing. OnAwake makes the model if there is none yet
 * and subscribes to its events; InitState hands it the saved record, and until that has happened
 * Update does nothing. A tap opens the panel, Upgrade starts the model's routine, and the model's
 * events come back here to start the countdown and later refresh what the new level changes.
 * CurrentWork and ResumeWork carry a running upgrade out and back in as a work item.
 */
#include "buildings/BasicHouse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameEventFeed.h"

#include <string>

#include "core/EventManager.h"
#include "core/Player.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/NoticeManager.h"
#include "interaction/TutorialManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "scenery/ChangeSkinComponent.h"
#include "scenery/ShowEffectComponent.h"

namespace hg {

// The plain record wins over the subclass's own one; with neither the id is empty, and log lines
// show empty quotes.
std::string BasicHouse::Id() const {
  if (BasicHouseData) return BasicHouseData->Id;
  if (const hg::BasicHouseData* own = OwnRecord()) return own->Id;
  return {};
}

void BasicHouse::VisitFields(FieldVisitor& v) {
  v.Field("BasicHouseData", BasicHouseData);
  v.Field("buildingTimeText", buildingTimeText);
  v.Field("costText", costText);
  v.Field("levelText", levelText);
  v.Field("closeButton", closeButton);
  v.Field("upgradeButton", upgradeButton);
  v.Field("upgradeUI", upgradeUI);
  v.Field("upgradingEffect", upgradingEffect);
  v.Field("infoUI", infoUI);
  v.Field("buildingUI", buildingUI);
}

void BasicHouse::InitState(std::shared_ptr<HouseData> data) {
  if (!data) {
    Log::Warning("House '" + Id() + "' was handed no saved record; it stays without a level");
    return;
  }
  if (BasicHouseModel && BasicHouseModel->HasData()) {
    // Deriving the level values again would scale cost and time twice.
    Log::Warning("House '" + Id() + "' already has its saved record; a second one is ignored");
    return;
  }
  // The record can arrive before the house has woken, so the model is made here if needed. awoken_
  // keeps a later OnAwake from subscribing the base listeners twice.
  if (!BasicHouseModel) OnAwake();
  if (!BasicHouseModel) {
    Log::Warning("House '" + Id() + "' created no model; it cannot take its saved record");
    return;
  }
  // The order matters: the level values are derived from the assigned record, and the skin and
  // labels then read those values.
  BasicHouseModel->AssignData(std::move(data));
  BasicHouseModel->InitLevelDependantData();
  UpdateSkin();
  OnStart();
}

void BasicHouse::OnAwake() {
  // A house with no behaviour of its own (authored as a plain BasicHouse)
  // levels up by its record alone.
  if (!BasicHouseModel && BasicHouseData) BasicHouseModel = std::make_unique<hg::BasicHouseModel>(*BasicHouseData);
  if (!BasicHouseModel) {
    Log::Warning("House '" + Id() + "' woke without a model");
    return;
  }
  if (awoken_) return;
  awoken_ = true;
  // Subscriptions made here are undone one by one in MyOnDestroy, so a listener added in one place
  // needs its partner in the other.
  auto& started = BasicHouseModel->HouseUpgradingProcessStarted;
  started.Subscribe(this, &BasicHouse::StartBuildingProcess);
  started.Subscribe(this, &BasicHouse::HideUpgradeUI);
  auto& upgraded = BasicHouseModel->HouseUpgraded;
  upgraded.Subscribe(this, &BasicHouse::UpdateLevelText);
  upgraded.Subscribe(this, &BasicHouse::UpdateCostText);
  upgraded.Subscribe(this, &BasicHouse::UpdateInteractabilityOfUpgradeButton);
  upgraded.Subscribe(this, &BasicHouse::UpdateSkin);
  upgraded.Subscribe(this, &BasicHouse::AnnounceUpgradeFinished);

  interactiveComponent.Set(Object().GetComponent<InteractiveComponent>());
  changeSkinComponent.Set(Object().GetComponent<ChangeSkinComponent>());
  showEffectComponent.Set(Object().GetComponent<ShowEffectComponent>());
  if (!interactiveComponent) Log::Warning("House '" + Id() + "' has no InteractiveComponent; it ignores taps");

  if (auto* hub = EventManager::Instance()) {
    hub->onMoneyUpdate().Subscribe(this, &BasicHouse::UpdateInteractabilityOfUpgradeButton);
    hubSubscribed_ = true;
  }
  if (upgradeUI) upgradeUI->SetActive(false);
  if (upgradeButton) {
    upgradeButton->BindRefused([this](UiButton& button) { Deny(&button.Object(), NoticeManager::kScreenShake, UpgradeRefusal()); });
  }
}

void BasicHouse::OnStart() {
  UpdateLevelText();
  UpdateCostText();
  UpdateInteractabilityOfUpgradeButton();
}

void BasicHouse::Start() {
  // Not a final state: a record that arrives later goes through InitState, which calls OnStart
  // itself.
  if (!BasicHouseModel || !BasicHouseModel->HasData()) {
    Log::Warning("House '" + Id() + "' starts without its saved record; it stays idle");
    return;
  }
  OnStart();
}

void BasicHouse::Update() {
  // This check lets OnUpdate, and EachFrame in subclasses, use the model without testing it
  // themselves.
  if (!BasicHouseModel || !BasicHouseModel->HasData()) return;
  OnUpdate();
  EachFrame();
}

void BasicHouse::OnDestroy() { MyOnDestroy(); }

void BasicHouse::MyOnDestroy() {
  if (hubSubscribed_) {
    if (auto* hub = EventManager::Instance()) {
      hub->onMoneyUpdate().Unsubscribe(this, &BasicHouse::UpdateInteractabilityOfUpgradeButton);
    }
    hubSubscribed_ = false;
  }
  if (BasicHouseModel && awoken_) {
    auto& started = BasicHouseModel->HouseUpgradingProcessStarted;
    started.Unsubscribe(this, &BasicHouse::StartBuildingProcess);
    started.Unsubscribe(this, &BasicHouse::HideUpgradeUI);
    auto& upgraded = BasicHouseModel->HouseUpgraded;
    upgraded.Unsubscribe(this, &BasicHouse::UpdateLevelText);
    upgraded.Unsubscribe(this, &BasicHouse::UpdateCostText);
    upgraded.Unsubscribe(this, &BasicHouse::UpdateInteractabilityOfUpgradeButton);
    upgraded.Unsubscribe(this, &BasicHouse::UpdateSkin);
    upgraded.Unsubscribe(this, &BasicHouse::AnnounceUpgradeFinished);
  }
  // Each entry undoes one subscription; clearing the list keeps a second teardown from running
  // them again.
  for (const auto& unsubscribe : modelListeners_) unsubscribe();
  modelListeners_.clear();
}

void BasicHouse::OnUpdate() {
  InteractiveComponent* interactive = interactiveComponent.Get();
  if (!interactive) return;
  // Two cases block a tap: touch is switched off, or an upgrade runs. Touch off is tested first
  // inside, so it gives the notice when both hold.
  if (!interactive->Interactive() || BasicHouseModel->BuildingInProcess()) {
    // The house takes no tap now, but the player is told why.
    if (!refusedTap_.Update(Object(), kTag)) return;
    SceneObject* skins = Object().FindDescendant("Skins");
    if (!interactive->Interactive()) {
      if (auto* notices = NoticeManager::In(GetScene())) {
        notices->DenyWhileTouchOff(skins, NoticeManager::kWorldShake, Object().Name());
      }
    } else {
      Deny(skins, NoticeManager::kWorldShake, UpgradeRefusal());
    }
    return;
  }

  if (!tap.Update(Object(), kTag)) return;
  ShowUpgradeUI();
  CheckFirstTutorial();
}


void BasicHouse::Deny(SceneObject* shaken, float amplitude, const std::string& reason) {
  if (auto* notices = NoticeManager::In(GetScene())) notices->Deny(shaken, amplitude, Object().Name(), reason);
}

std::string BasicHouse::UpgradeRefusal() const {
  if (!BasicHouseModel) return {};
  if (BasicHouseModel->BuildingInProcess()) {
    // Whole seconds rounded up, never below 0: a wait of 30 s with 12.4 s gone leaves 17.6 and
    // reads 18, so the text does not reach 0 while time remains.
    const double left = std::max(0.0, BasicHouseModel->UpgradeWait() - (Now() - upgradeStartedAt_));
    return "Upgrading: " + std::to_string(static_cast<int>(std::ceil(left))) + " s left";
  }
  const Player* player = Player::Instance();
  return "Needs " + std::to_string(BasicHouseModel->UpgradingCost()) + " money, you have " +
         std::to_string(player ? player->Money : 0);
}

void BasicHouse::Upgrade() {
  if (!BasicHouseModel || !BasicHouseModel->HasData()) return;
  CheckSecondTutorial();
  // The button is the intended guard; a second start during an upgrade would
  // pay twice and raise the level twice, so it is refused here as well.
  if (BasicHouseModel->BuildingInProcess()) {
    Log::Warning("House '" + Id() + "' is already upgrading");
    return;
  }
  StartRoutine(BasicHouseModel->UpgradeWithDelay());
}

std::optional<WorkItem> BasicHouse::CurrentWork() const {
  if (!BasicHouseModel || !BasicHouseModel->BuildingInProcess()) return std::nullopt;
  WorkItem work;
  work.Id = Id();
  work.Kind = WorkItem::kUpgrade;
  work.Money = BasicHouseModel->UpgradePaid();
  // What is handed out is the time still to run, not the start time: 45 s into a wait of 60 s
  // gives 15.
  const double left = BasicHouseModel->UpgradeWait() - (Now() - upgradeStartedAt_);
  work.TimeLeft = static_cast<float>(std::max(0.0, left));
  return work;
}

bool BasicHouse::ResumeWork(const WorkItem& work) {
  if (work.Kind != WorkItem::kUpgrade) return false;
  if (!BasicHouseModel || !BasicHouseModel->HasData() || BasicHouseModel->BuildingInProcess()) return false;
  // An unbuilt building (inactive on its site) has nothing to upgrade.
  if (!Object().ActiveInHierarchy()) return false;
  StartRoutine(BasicHouseModel->ResumeUpgrade(work.TimeLeft, work.Money));
  return true;
}

void BasicHouse::HideUpgradeUI() {
  if (upgradeUI) upgradeUI->SetActive(false);
  // Undoes the InteractiveChange(false) sent by ShowUpgradeUI; both are sent even when the house
  // has no panel object, so they must stay a pair.
  if (auto* hub = EventManager::Instance()) hub->InteractiveChange(true);
}

void BasicHouse::ShowUpgradeUI() {
  if (upgradeUI) upgradeUI->SetActive(true);
  if (auto* hub = EventManager::Instance()) hub->InteractiveChange(false);
}

bool BasicHouse::UpgradePanelShown() const { return upgradeUI && upgradeUI->ActiveSelf(); }

void BasicHouse::UpdateLevelText() {
  if (levelText && BasicHouseModel) levelText->SetText("LVL " + std::to_string(BasicHouseModel->Level()));
}

void BasicHouse::UpdateCostText() {
  if (costText && BasicHouseModel) costText->SetText(std::to_string(BasicHouseModel->UpgradingCost()));
}

void BasicHouse::UpdateInteractabilityOfUpgradeButton() {
  if (!upgradeButton || !BasicHouseModel) return;
  const Player* player = Player::Instance();
  const bool affordable = player && player->Money >= BasicHouseModel->UpgradingCost();
  upgradeButton->SetInteractable(affordable && !BasicHouseModel->BuildingInProcess());
}

// Needs a model: its callers are InitState, after the model check, and the model's own event.
void BasicHouse::UpdateSkin() {
  if (ChangeSkinComponent* skins = changeSkinComponent.Get()) skins->ShowSkinAtLevel(BasicHouseModel->Level());
}

void BasicHouse::AnnounceUpgradeFinished() {
  GameEvent finished{GameEventKind::UpgradeFinished, Node().Position(), Id()};
  finished.level = BasicHouseModel->Level();
  GameEventFeed::Emit(GetScene(), finished);
}

void BasicHouse::StartBuildingProcess() {
  // Set first, because UpgradeRefusal and CurrentWork count the time left from it. A resumed
  // upgrade also starts from now, since its wait is the time that was left.
  upgradeStartedAt_ = Now();
  if (!BasicHouseModel->UpgradeResumed()) {
    // Raised before the payment and the level step: the cost and level are the ones being paid for.
    GameEvent started{GameEventKind::UpgradeStarted, Node().Position(), Id(), BasicHouseModel->UpgradingCost()};
    started.level = BasicHouseModel->Level();
    GameEventFeed::Emit(GetScene(), started);
  }
  const Vec3 position = Node().Position() + Vec3{0, kEffectHeight, 0};
  const float destroyTime = static_cast<float>(BasicHouseModel->UpgradeWait());
  if (ShowEffectComponent* effects = showEffectComponent.Get()) {
    effects->ShowEffect(upgradingEffect.Get(), position, Quat::Identity(), destroyTime);
  }
  StartRoutine(UpdateBuildingTimeRoutine());
}

// Drives the display alone: it swaps the two panels and counts down, while the level step is left
// to the model's routine.
Routine BasicHouse::UpdateBuildingTimeRoutine() {
  if (infoUI) infoUI->SetActive(false);
  if (buildingUI) buildingUI->SetActive(true);
  // Whole seconds, rounded up: a resumed upgrade first waits the fraction
  // of a second its time left holds beyond them.
  double left = BasicHouseModel->UpgradeWait();
  // A wait past an int's whole seconds (a damaged save's time left) shows
  // that many and waits the rest first.
  constexpr double kMostSeconds = std::numeric_limits<int>::max();
  // Written as a negated less-than so that NaN also takes the cap; converting NaN or a value
  // beyond the int range to int is undefined.
  int t = !(left < kMostSeconds) ? std::numeric_limits<int>::max() : static_cast<int>(std::ceil(left));
  // The total is the full building time, so an upgrade resumed with 13 of 60 s left passes 13 out
  // of 60 instead of 13 out of 13; a longer wait raises the total to match.
  const double full = std::max<double>(BasicHouseModel->BuildingTime(), t);
  for (;;) {
    if (buildingTimeText) buildingTimeText->SetText("Building: " + std::to_string(t) + " sec");
    if (buildingTimeText) buildingTimeText->SetCountdown(t, full);
    if (t <= 0) break;
    // With 12.4 s left the label shows 13, waits 12.4 - 12 = 0.4 s, then shows 12 and waits a full
    // second for each step after that.
    co_await WaitSeconds(left - (t - 1));
    --t;
    left = t;
  }
  if (buildingTimeText) buildingTimeText->ClearCountdown();
  if (buildingUI) buildingUI->SetActive(false);
  if (infoUI) infoUI->SetActive(true);
}

void BasicHouse::CheckFirstTutorial() {
  if (!OpensTheTutorial()) return;
  const TutorialManager* tutorial = TutorialManager::Instance();
  // The event goes out on each opening of the panel while FirstStart holds; nothing here remembers
  // that it was sent.
  if (!tutorial || !tutorial->GameData || !tutorial->GameData->FirstStart) return;
  if (auto* hub = EventManager::Instance()) hub->MainHouseFirstClickEvent();
}

// Counterpart of CheckFirstTutorial for the upgrade action, under the same conditions but with a
// different event.
void BasicHouse::CheckSecondTutorial() {
  if (!OpensTheTutorial()) return;
  const TutorialManager* tutorial = TutorialManager::Instance();
  if (!tutorial || !tutorial->GameData || !tutorial->GameData->FirstStart) return;
  if (auto* hub = EventManager::Instance()) hub->MainHouseFirstUpgradeEvent();
}

}  // namespace hg
