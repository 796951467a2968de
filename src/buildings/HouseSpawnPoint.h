#pragma once
// A construction site. It copies its building into the scene at scene start,
// hands it the saved record and keeps it hidden until built; while unbuilt it
// shows a build prompt with the wood cost, and a tap pays the wood and runs a
// construction countdown, after which the building shows, its record reads
// built and the site removes itself. A site whose building is already built
// removes itself before its first frame.
#include <memory>
#include <optional>
#include <string>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseData.h"
#include "buildings/HouseSpawnPointData.h"
#include "interaction/InteractiveComponent.h"
#include "buildings/TapDetector.h"
#include "persistence/HouseStateReceiver.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class HouseSpawnPoint : public HouseStateReceiver {
 public:
  /// Tag a site's tapped collider object carries.
  static constexpr const char* kTag = "HouseSpawnPoint";
  /// Accumulated pointer travel (pixels) above which a release is a drag, not a tap.
  static constexpr float kMaxTapTravel = TapDetector::kMaxTravel;

  /// The site's tuning record (authored).
  TuningRef<hg::HouseSpawnPointData> HouseSpawnPointData;
  /// Found on the same object at creation.
  Ref<InteractiveComponent> interactiveComponent;
  /// The build prompt; hidden when construction starts.
  Ref<SceneObject> BuildUI;
  /// Shows the wood cost.
  Ref<TextLabel> woodCost;
  /// Construction seconds: 15 until creation copies HouseSpawnPointData.BuildingTime.
  int buildingTime = 15;
  /// The countdown label.
  Ref<TextLabel> buildingTimeText;
  /// The panel holding the countdown.
  Ref<SceneObject> buildingTimeUI;

  /// basicHouseData's Id (the key of the building's saved record); empty when not authored.
  std::string Id() const override;
  /// Copies the building here, hands it `data` and hides it unless built.
  /// Only the first call takes effect (later ones warn).
  void InitState(std::shared_ptr<HouseData> data) override;

  /// The building copied by this site, or nullptr.
  BasicHouse* House() const { return house.Get(); }
  /// The shared saved record, or nullptr before InitState.
  const std::shared_ptr<HouseData>& Data() const { return houseData; }
  /// True while construction runs.
  bool BuildingInProcess() const { return buildingInProcess; }
  /// The construction under way: its wood and the seconds it still needs.
  std::optional<WorkItem> CurrentWork() const override;
  /// Takes up a construction paid for in an earlier run (kind
  /// "Construction") while the building is not built and none runs: the
  /// building stands after the time left.
  bool ResumeWork(const WorkItem& work) override;

  void VisitFields(FieldVisitor& v) override;
  /// Copies the building time, shows the wood cost, finds the InteractiveComponent.
  void Awake() override;
  /// Removes the site when its building is already built.
  void Start() override;
  /// Tap detection.
  void Update() override;

 private:
  void SpawnHouse();
  Routine SpawnHouseWithDelay();
  /// Construction: with `pay`, the wood test and payment first; then the
  /// countdown of `seconds` and the building raised.
  Routine Construct(bool pay, double seconds, int paid);

  Ref<BasicHouse> house;
  std::shared_ptr<HouseData> houseData;
  TuningRef<hg::BasicHouseData> basicHouseData;
  bool buildingInProcess = false;
  double constructionStartedAt_ = 0;  // game time the construction under way began (or resumed)
  double constructionWait_ = 0;       // its seconds in all
  int constructionPaid_ = 0;          // the wood paid for it
  TapDetector tap;
  TapDetector refusedTap_;  // taps while the site takes none, to answer them
  /// Answers a refused tap with `reason`, shaking the site's prompt or countdown.
  void Deny(const std::string& reason);
};

}  // namespace hg
