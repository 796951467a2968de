/*
 * Runs a building site from its saved record to the finished house. InitState stores the shared
 * record and raises the hidden building, and Start then drops the site if that record already
 * reads built. After that Update turns taps into either a refusal or a paid construction, while
 * ResumeWork re-enters a construction paid for earlier. Both routes end in the Construct routine,
 * whose buildingInProcess flag blocks a second start and tells CurrentWork there is something to
 * save.
 */
#include "buildings/HouseSpawnPoint.h"

#include "core/GameEventFeed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BankHouse.h"
#include "buildings/BasicHouse.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "interaction/NoticeManager.h"
#include "interaction/TutorialManager.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "scenery/ShowEffectComponent.h"

namespace hg {

std::string HouseSpawnPoint::Id() const { return basicHouseData ? basicHouseData->Id : std::string(); }

void HouseSpawnPoint::VisitFields(FieldVisitor& v) {
  v.Field("HouseSpawnPointData", HouseSpawnPointData);
  v.Field("basicHouseData", basicHouseData);
  v.Field("BuildUI", BuildUI);
  v.Field("woodCost", woodCost);
  v.Field("buildingTimeText", buildingTimeText);
  v.Field("buildingTimeUI", buildingTimeUI);
}

void HouseSpawnPoint::Awake() {
  if (!basicHouseData) Log::Warning("HouseSpawnPoint '" + Object().Name() + "' has no basicHouseData; its Id is empty");
  if (HouseSpawnPointData) {
    buildingTime = HouseSpawnPointData->BuildingTime;
    if (woodCost) woodCost->SetText(std::to_string(HouseSpawnPointData->WoodCost));
  } else {
    Log::Warning("HouseSpawnPoint '" + Object().Name() + "' has no HouseSpawnPointData; nothing can be built on it");
  }
  interactiveComponent.Set(Object().GetComponent<InteractiveComponent>());
}

void HouseSpawnPoint::InitState(std::shared_ptr<HouseData> data) {
  if (!data) {
    Log::Warning("HouseSpawnPoint '" + Id() + "' was handed no saved record");
    return;
  }
  if (houseData) {
    // A second copy of the building would stand beside the first.
    Log::Warning("HouseSpawnPoint '" + Id() + "' already has its saved record; a second one is ignored");
    return;
  }
  houseData = std::move(data);
  SpawnHouse();
  // The house is tested again because SpawnHouse can return without one, when the template is
  // missing or carries no house.
  if (!houseData->WasBuilt && house) house->Object().SetActive(false);
}

void HouseSpawnPoint::SpawnHouse() {
  if (!HouseSpawnPointData || !HouseSpawnPointData->HouseTemplate) {
    Log::Warning("HouseSpawnPoint '" + Id() + "' has no HouseTemplate; no building is raised");
    return;
  }
  SceneObject& copy =
      HouseSpawnPointData->HouseTemplate->Instantiate(GetScene(), Node().Position(), Node().Rotation());
  house.Set(copy.GetComponent<BasicHouse>());
  if (!house) {
    Log::Warning("HouseSpawnPoint '" + Id() + "': template '" + HouseSpawnPointData->HouseTemplate->Name() +
                 "' carries no house");
    return;
  }
  // The building gets the same shared record the site keeps, so the WasBuilt that Construct sets
  // later is seen by both.
  house->InitState(houseData);
}

void HouseSpawnPoint::Start() {
  if (houseData && houseData->WasBuilt) GetScene().Destroy(Object());
}

void HouseSpawnPoint::Update() {
  if (!houseData) return;
  InteractiveComponent* interactive = interactiveComponent.Get();
  if (!interactive) return;
  // Refused taps have their own detector, and this branch always returns, so a tap answered here
  // never reaches the one that starts construction.
  if (!interactive->Interactive() || buildingInProcess) {
    // The site takes no tap now, but the player is told why.
    if (!refusedTap_.Update(Object(), kTag)) return;
    if (buildingInProcess) {
      // Rounded up for display: with a wait of 10 s begun 3.2 s ago, 6.8 s remain and the notice
      // says 7.
      const double left = std::max(0.0, constructionWait_ - (Now() - constructionStartedAt_));
      Deny("Building: " + std::to_string(static_cast<int>(std::ceil(left))) + " s left");
    } else if (auto* notices = NoticeManager::In(GetScene())) {
      notices->DenyWhileTouchOff(BuildUI.Get(), NoticeManager::kWorldShake, Object().Name());
    }
    return;
  }

  if (!tap.Update(Object(), kTag)) return;
  // Raised before the wood test: the tutorial reacts to the tap itself.
  const TutorialManager* tutorial = house && house->Object().GetComponent<BankHouse>() ? TutorialManager::Instance() : nullptr;
  if (tutorial && tutorial->GameData && tutorial->GameData->FirstStart) {
    if (auto* hub = EventManager::Instance()) hub->BankBuildingStartEvent();
  }
  StartRoutine(SpawnHouseWithDelay());
}

Routine HouseSpawnPoint::SpawnHouseWithDelay() {
  const int cost = HouseSpawnPointData ? HouseSpawnPointData->WoodCost : 0;
  // Hands back Construct's own routine; the cost is read at the tap, and the wood is tested and
  // taken inside Construct.
  return Construct(true, buildingTime, cost);
}

void HouseSpawnPoint::Deny(const std::string& reason) {
  auto* notices = NoticeManager::In(GetScene());
  if (!notices) return;
  // Construct hides the build prompt, so during construction the countdown panel is the one to
  // shake.
  SceneObject* shown = buildingInProcess ? buildingTimeUI.Get() : BuildUI.Get();
  notices->Deny(shown, NoticeManager::kWorldShake, Object().Name(), reason);
}

std::optional<WorkItem> HouseSpawnPoint::CurrentWork() const {
  if (!buildingInProcess || !houseData || houseData->WasBuilt) return std::nullopt;
  WorkItem work;
  work.Id = Id();
  work.Kind = WorkItem::kConstruction;
  work.Wood = constructionPaid_;
  // Keeps the fraction of a second, which Construct can wait out on resuming; clamped so that a
  // late frame never yields a negative time.
  work.TimeLeft = static_cast<float>(std::max(0.0, constructionWait_ - (Now() - constructionStartedAt_)));
  return work;
}

bool HouseSpawnPoint::ResumeWork(const WorkItem& work) {
  if (work.Kind != WorkItem::kConstruction) return false;
  if (!houseData || houseData->WasBuilt || !house || buildingInProcess || !HouseSpawnPointData) return false;
  // With pay false no wood is tested or taken; the earlier payment is passed on only so that
  // CurrentWork can report it again.
  StartRoutine(Construct(false, work.TimeLeft, work.Wood));
  return buildingInProcess;
}

// Callers must have checked houseData, which is used here untested. An unpaid call must also have
// checked HouseSpawnPointData, as ResumeWork does, since the guards below run only when paying.
Routine HouseSpawnPoint::Construct(bool pay, double seconds, int paid) {
  Player* player = Player::Instance();
  if (pay) {
    if (!player || !HouseSpawnPointData || !house) co_return;
    if (player->Wood < paid) {
      Deny("Needs " + std::to_string(paid) + " wood, you have " + std::to_string(player->Wood));
      co_return;
    }
  }

  // Under way before the wood is taken: the wallet's change may save
  // progress, and the saved payment must come with the saved work.
  buildingInProcess = true;
  constructionStartedAt_ = Now();
  constructionWait_ = seconds > 0 ? seconds : 0;
  constructionPaid_ = paid;
  if (BuildUI) BuildUI->SetActive(false);
  if (pay) {
    player->DecreaseWood(paid);
    GameEventFeed::Emit(GetScene(), {GameEventKind::ConstructionStarted, Node().Position(), house->Id(), paid});
  }
  // The effect is given the actual wait, so a resumed construction passes its shorter remainder,
  // not the full building time.
  ShowEffectComponent::Spawn(GetScene(), HouseSpawnPointData->BuildingEffect.Get(), Node().Position(),
                             Quat::Identity(), static_cast<float>(constructionWait_));
  if (pay) {
    if (auto* vibration = VibrationManager::Instance()) vibration->Vibrate(true);
  }

  if (buildingTimeUI) buildingTimeUI->SetActive(true);
  // Whole seconds, rounded up: a resumed construction first waits the
  // fraction of a second its time left holds beyond them.
  int t = static_cast<int>(std::ceil(constructionWait_));
  // With 7.4 s left, t is 8 and the first wait 0.4 s; seven waits of 1 s follow, 7.4 s in all.
  // With nothing left t is 0, the loop is skipped and the building stands at once.
  double wait = constructionWait_ - (t - 1);
  // A resumed countdown is still measured against the whole building time, 8 of 10 for example;
  // taking the larger value keeps t from exceeding the total if the saved time is longer than the
  // tuned one.
  const double full = std::max<double>(buildingTime, t);
  if (buildingTimeText) buildingTimeText->SetCountdown(t, full);
  while (t > 0) {
    co_await WaitSeconds(wait);
    wait = 1;
    --t;
    if (buildingTimeText) buildingTimeText->SetText("Building: " + std::to_string(t) + " sec");
    if (buildingTimeText) buildingTimeText->SetCountdown(t, full);
  }
  if (buildingTimeUI) buildingTimeUI->SetActive(false);

  // Tested afresh, as the reference may have emptied during the waits.
  if (house) house->Object().SetActive(true);
  houseData->WasBuilt = true;
  buildingInProcess = false;
  GameEventFeed::Emit(GetScene(), {GameEventKind::ConstructionFinished, Node().Position(), house ? house->Id() : ""});
  if (auto* vibration = VibrationManager::Instance()) vibration->Vibrate(false);
  // Kept last, because the steps before it still use this site's node, scene and record.
  GetScene().Destroy(Object());
}

}  // namespace hg
