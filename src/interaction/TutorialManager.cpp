#include "interaction/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/TourCompletedSignal.h"
#include "platform/scene/Log.h"
#include "platform/scene/MotionPreference.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace hg {
namespace {
// A camera move to `stop`, or a pause of the same length when the camera or
// the stop is missing, so the tutorial keeps its timing on incomplete content.
// With reduced motion the camera cuts to the stop and holds for that time.
void MoveStep(Sequence& sequence, const Ref<ViewCamera>& cam, const Ref<SceneObject>& stop, float seconds,
              bool cut) {
  if (!cam || !stop) {
    sequence.AppendInterval(seconds);
  } else if (cut) {
    sequence.Append(Tween::MoveTo(cam->Object(), stop->Node().Position(), 0)).AppendInterval(seconds);
  } else {
    sequence.Append(Tween::MoveTo(cam->Object(), stop->Node().Position(), seconds));
  }
}

void ZoomStep(Sequence& sequence, const Ref<ViewCamera>& cam, float degrees, float seconds, bool cut) {
  if (!cam) {
    sequence.AppendInterval(seconds);
  } else if (cut) {
    sequence.Append(Tween::FieldOfViewTo(*cam, degrees, 0)).AppendInterval(seconds);
  } else {
    sequence.Append(Tween::FieldOfViewTo(*cam, degrees, seconds));
  }
}

void WarnIfMissing(const Ref<SceneObject>& object, const char* field) {
  if (!object) Log::Warning(std::string("TutorialManager: '") + field + "' is not set; the tutorial skips it");
}
}  // namespace

void TutorialManager::VisitFields(FieldVisitor& v) {
  v.Field("GameData", GameData);
  v.Field("bankInteractiveComponent", bankInteractiveComponent);
  v.Field("mainHouseInteractiveComponent", mainHouseInteractiveComponent);
  v.Field("tutorial1", tutorial1);
  v.Field("tutorial2", tutorial2);
  v.Field("tutorial3", tutorial3);
  v.Field("tutorialFirstPosition", tutorialFirstPosition);
  v.Field("tutorialSecondPosition", tutorialSecondPosition);
  v.Field("tutorialThirdPosition", tutorialThirdPosition);
  v.Field("tutorialFourthPosition", tutorialFourthPosition);
}

void TutorialManager::Awake() {
  EventManager* hub = EventManager::Instance();
  if (!hub) return;
  hub->onBankBuildingStarted().Subscribe(this, &TutorialManager::OnBankBuildingStarted);
  hub->onMainHouseFirstClick().Subscribe(this, &TutorialManager::OnMainHouseFirstClick);
  hub->onMainHouseFirstUpgrade().Subscribe(this, &TutorialManager::OnMainHouseFirstUpgrade);
  hub->onFirstNightStart().Subscribe(this, &TutorialManager::OnFirstNightStart);
}

void TutorialManager::Start() {
  SetActive(tutorial1, false);
  SetActive(tutorial2, false);
  SetActive(tutorial3, false);
  cam.Set(ViewCamera::Main(GetScene()));

  // Every launch: this is what first lets the player touch anything.
  Broadcast(true);
  if (!GameData) {
    Log::Warning("TutorialManager: no GameData record is set; no tutorial");
    return;
  }
  if (!GameData->FirstStart) return;

  if (!cam) Log::Warning("TutorialManager: the scene has no view camera; the tutorial cannot move the view");
  WarnIfMissing(tutorial1, "tutorial1");
  WarnIfMissing(tutorial2, "tutorial2");
  WarnIfMissing(tutorial3, "tutorial3");
  WarnIfMissing(tutorialFirstPosition, "tutorialFirstPosition");
  WarnIfMissing(tutorialSecondPosition, "tutorialSecondPosition");
  WarnIfMissing(tutorialThirdPosition, "tutorialThirdPosition");
  WarnIfMissing(tutorialFourthPosition, "tutorialFourthPosition");

  Broadcast(false);
  phase_ = Phase::Tour;
  const bool cut = MotionPreference::ReducedIn(GetScene());
  Sequence tour(GetScene());
  MoveStep(tour, cam, tutorialFirstPosition, kTourMoveSeconds, cut);
  ZoomStep(tour, cam, kTourZoomInDegrees, kTourZoomInSeconds, cut);
  ZoomStep(tour, cam, kTourZoomOutDegrees, kTourZoomOutSeconds, cut);
  MoveStep(tour, cam, tutorialSecondPosition, kTourMoveSeconds, cut);
  tour.OnComplete(*this, [this] { OnTourCompleted(); }).Play();
}

std::string TutorialManager::TouchWaitReason() const {
  if (nightLockEndsAt_ >= 0) {
    const int left = static_cast<int>(std::ceil(std::max(0.0, nightLockEndsAt_ - Now())));
    return "Night falls: watch the warriors wake. Touch returns in " + std::to_string(left) + " s";
  }
  if (GameData && GameData->FirstStart) {
    if (tutorial1 && tutorial1->ActiveSelf()) return "Tap the bank's site first";
    if (tutorial2 && tutorial2->ActiveSelf()) return "Tap the main house first";
    if (tutorial3 && tutorial3->ActiveSelf()) return "Tap Upgrade in the main house's panel";
    if (phase_ == Phase::Tour) return "Wait for the tour to end, then tap the bank's site";
    if (phase_ == Phase::Flight) return "The camera flies to the main house; tap it next";
  }
  return "Close the open panel first";
}

void TutorialManager::OnTourCompleted() {
  phase_ = Phase::Steps;
  TurnOnFirstTutorial();
  TourCompletedSignal::Instance().Dispatch();
  if (bankInteractiveComponent) {
    bankInteractiveComponent->ChangeInteractive(true);
    return;
  }
  // The bank's site is gone (the bank was built in an earlier, unfinished
  // tutorial) or was never authored: nothing could be tapped for the rest of
  // the day, so go on to the main house as if the site had been tapped.
  Log::Info("TutorialManager: the bank's construction site is absent; guiding to the main house");
  OnBankBuildingStarted();
}

void TutorialManager::OnBankBuildingStarted() {
  SetActive(tutorial1, false);
  phase_ = Phase::Flight;
  Tween hold = cam ? Tween::MoveTo(cam->Object(), cam->Node().Position(), kBankHoldSeconds)
                   : Tween::Interval(kBankHoldSeconds);
  Sequence flight(GetScene());
  flight.Append(std::move(hold));
  MoveStep(flight, cam, tutorialThirdPosition, kFlightSeconds, MotionPreference::ReducedIn(GetScene()));
  flight.OnComplete(*this, [this] { OnFlightToMainHouseCompleted(); }).Play();
}

void TutorialManager::OnFlightToMainHouseCompleted() {
  phase_ = Phase::Steps;
  TurnOnSecondTutorial();
  if (mainHouseInteractiveComponent) mainHouseInteractiveComponent->ChangeInteractive(true);
}

void TutorialManager::OnMainHouseFirstClick() { TurnOnThirdTutorial(); }

void TutorialManager::OnMainHouseFirstUpgrade() {
  Broadcast(true);
  HideThirdTutorial();
  if (GameData) GameData->FirstStart = false;
}

void TutorialManager::OnFirstNightStart() {
  Broadcast(false);
  if (cam && tutorialFourthPosition) {
    const bool cut = MotionPreference::ReducedIn(GetScene());
    TweenSystem::Of(GetScene())
        .MoveTo(cam->Object(), tutorialFourthPosition->Node().Position(), cut ? 0.f : kFirstNightMoveSeconds);
  }
  nightLockEndsAt_ = Now() + kFirstNightWaitSeconds;
  if (!StartRoutine(WaitFightingRoutine()).Running()) {
    // The manager's object is inactive, so no routine can wait out the night:
    // end the tutorial now rather than leave touch switched off for good.
    EndAfterFirstNight();
  }
}

Routine TutorialManager::WaitFightingRoutine() {
  co_await WaitSeconds(kFirstNightWaitSeconds);
  EndAfterFirstNight();
}

void TutorialManager::EndAfterFirstNight() {
  nightLockEndsAt_ = -1;
  phase_ = Phase::Steps;
  Broadcast(true);
  // The events that would hide the guidance are no longer raised once the
  // flag is clear, so a hint shown now would stay for the rest of the run.
  SetActive(tutorial1, false);
  SetActive(tutorial2, false);
  SetActive(tutorial3, false);
  if (GameData) GameData->FirstStart = false;
}

void TutorialManager::TurnOnFirstTutorial() { SetActive(tutorial1, true); }

void TutorialManager::TurnOnSecondTutorial() {
  SetActive(tutorial1, false);
  SetActive(tutorial2, true);
}

void TutorialManager::TurnOnThirdTutorial() {
  SetActive(tutorial2, false);
  SetActive(tutorial3, true);
}

void TutorialManager::HideThirdTutorial() { SetActive(tutorial3, false); }

void TutorialManager::SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void TutorialManager::Broadcast(bool interactive) {
  if (EventManager* hub = EventManager::Instance()) hub->InteractiveChange(interactive);
}

}  // namespace hg
