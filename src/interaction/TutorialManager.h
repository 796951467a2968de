#pragma once
// The first-run tutorial and the scene's holder of the shared first-run
// record: every reader other than the player data manager reaches the flag as
// TutorialManager::Instance()->GameData->FirstStart.
//
// On every launch it hides the guidance and switches touch on. On a first run
// it then switches touch off, flies the camera over the village and lets the
// player touch only what each step needs: the bank's construction site, then
// the main house, then the main house's upgrade. The first dusk shows the
// coming night from a fixed viewpoint; finishing the upgrade or sitting out
// that first night clears the flag, which the next save stores.
#include <string>

#include "core/GameData.h"
#include "core/IGameDataHolder.h"
#include "interaction/InteractiveComponent.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/TuningAsset.h"
#include "platform/view/ViewCamera.h"

namespace hg {

class TutorialManager : public Singleton<TutorialManager>, public IGameDataHolder {
 public:
  /// The scene's one first-run record, shared with the player data manager.
  TuningRef<::hg::GameData> GameData;

  // Camera timings of the tutorial, in seconds of game time.
  static constexpr float kTourMoveSeconds = 1.5f;
  static constexpr float kTourZoomInSeconds = 3.2f;
  static constexpr float kTourZoomOutSeconds = 2.0f;
  static constexpr float kTourZoomInDegrees = 40.0f;
  static constexpr float kTourZoomOutDegrees = 73.0f;
  static constexpr float kBankHoldSeconds = 2.0f;
  static constexpr float kFlightSeconds = 1.5f;
  static constexpr float kFirstNightMoveSeconds = 5.0f;
  static constexpr float kFirstNightWaitSeconds = 15.0f;

  ::hg::GameData* HeldGameData() const override { return GameData.Get(); }
  void VisitFields(FieldVisitor& v) override;

  /// Subscribes the tutorial's steps to the hub's milestone events (never removed).
  void Awake() override;
  /// Hides the guidance, finds the main camera, switches touch on and, on a
  /// first run, switches it off again and starts the camera tour.
  void Start() override;

  /// Shows the guidance for tapping the bank's construction site.
  void TurnOnFirstTutorial();
  /// Hides the bank guidance, shows the one for tapping the main house.
  void TurnOnSecondTutorial();
  /// Hides the main-house guidance, shows the one for starting its upgrade.
  void TurnOnThirdTutorial();
  /// Hides the upgrade guidance.
  void HideThirdTutorial();

  /// Why touch is off now, as the player reads it: what to tap next during
  /// the tutorial, the seconds the first night still holds touch, and
  /// otherwise the open panel that holds it.
  std::string TouchWaitReason() const;

 private:
  void OnBankBuildingStarted();
  void OnMainHouseFirstClick();
  void OnMainHouseFirstUpgrade();
  void OnFirstNightStart();
  /// End of the opening tour: the bank's site is the one thing to touch.
  void OnTourCompleted();
  /// End of the flight to the main house: the main house becomes touchable.
  void OnFlightToMainHouseCompleted();
  /// The first night: wait, then end the tutorial.
  Routine WaitFightingRoutine();
  /// Gives touch back, hides whatever guidance is still shown and clears the first-run flag.
  void EndAfterFirstNight();
  static void SetActive(const Ref<SceneObject>& object, bool active);
  static void Broadcast(bool interactive);

  Ref<InteractiveComponent> bankInteractiveComponent;
  Ref<InteractiveComponent> mainHouseInteractiveComponent;
  Ref<SceneObject> tutorial1;
  Ref<SceneObject> tutorial2;
  Ref<SceneObject> tutorial3;
  Ref<SceneObject> tutorialFirstPosition;
  Ref<SceneObject> tutorialSecondPosition;
  Ref<SceneObject> tutorialThirdPosition;
  Ref<SceneObject> tutorialFourthPosition;
  Ref<ViewCamera> cam;
  // Where a first run stands: the opening tour, the flight to the main
  // house, or a step that waits for a tap.
  enum class Phase { Steps, Tour, Flight };
  Phase phase_ = Phase::Steps;
  double nightLockEndsAt_ = -1;  // game time the first night gives touch back; -1: no lock
};

}  // namespace hg
