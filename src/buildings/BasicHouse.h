#pragma once
// The scene component behind every building: owns the building's model,
// receives the saved record (InitState), turns a tap on the building into its
// upgrade panel, starts upgrades and keeps labels, upgrade button, skin,
// upgrade effect and countdown in step with the model.
//
// Derived buildings override the four virtual operations:
//   OnAwake:     call AwakeAs with the kind's own parts (its model's
//                subscriptions, its registry slot, its labels); the model is
//                made, stored and the base woken there, in that order.
//   OnStart:     BasicHouse::OnStart() first, then own labels and routines
//                (runs twice: from InitState and before the first frame).
//   MyOnDestroy: BasicHouse::MyOnDestroy() first (it also drops every
//                ListenToModel subscription), then the kind's own teardown.
//   OnUpdate:    not overridden.
// Authored fields: VisitFields of a derived house calls BasicHouse::VisitFields first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BasicHouseData.h"
#include "buildings/BasicHouseModel.h"
#include "core/EntitiesManager.h"
#include "core/EntityRef.h"
#include "buildings/TapDetector.h"
#include "persistence/HouseStateReceiver.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Math.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"
#include "platform/scene/UiButton.h"

namespace hg {

class InteractiveComponent;
class ChangeSkinComponent;
class ShowEffectComponent;

class BasicHouse : public HouseStateReceiver {
 public:
  /// Tag a building's tapped collider object carries.
  static constexpr const char* kTag = "House";
  /// Accumulated pointer travel (pixels) above which a release is a drag, not a tap.
  static constexpr float kMaxTapTravel = TapDetector::kMaxTravel;
  /// Height above the building at which the upgrade effect is shown (world units).
  static constexpr float kEffectHeight = 3.5f;

  /// The building's tuning record (authored as "BasicHouseData").
  TuningRef<hg::BasicHouseData> BasicHouseData;

  /// BasicHouseData's Id; when that is not authored, the derived house's own
  /// record's Id (OwnRecord); empty when neither is set.
  std::string Id() const override;
  /// Binds the saved record: OnAwake when there is no model yet, assign the
  /// record, InitLevelDependantData, UpdateSkin, OnStart. Only the first call
  /// takes effect (later ones warn): level values are derived once per model.
  void InitState(std::shared_ptr<HouseData> data) override;
  /// The upgrade under way: its money and the seconds it still needs.
  std::optional<WorkItem> CurrentWork() const override;
  /// Takes up an upgrade paid for in an earlier run (kind "Upgrade") when the
  /// building stands and is not upgrading: the level rises after the time left.
  bool ResumeWork(const WorkItem& work) override;
  /// The upgrade button's action: first-upgrade tutorial event (main house,
  /// first start), then starts the model's upgrade routine on this component.
  void Upgrade();
  /// The close button's action: hides the upgrade panel, touch back on everywhere.
  void HideUpgradeUI();

  /// The model, or nullptr before InitState.
  const hg::BasicHouseModel* Model() const { return BasicHouseModel.get(); }
  /// True while the upgrade panel is shown.
  bool UpgradePanelShown() const;

  void VisitFields(FieldVisitor& v) override;
  void Start() final;
  void Update() final;
  void OnDestroy() final;

 protected:
  /// Set-up (from InitState only): subscriptions, components of this object, panel hidden.
  virtual void OnAwake();
  /// Refreshes level, cost and the upgrade button.
  virtual void OnStart();
  /// Tap detection, once per frame.
  virtual void OnUpdate();
  /// A kind's own work each frame, after the tap detection (a held button).
  virtual void EachFrame() {}
  /// Answers a refused tap on `shaken` (this house's part the player sees)
  /// with `reason` (NoticeManager::Deny); nothing in a scene without one.
  void Deny(SceneObject* shaken, float amplitude, const std::string& reason);
  /// The upgrade button's words when it is greyed: what the upgrade waits for.
  std::string UpgradeRefusal() const;
  /// Teardown: unsubscribes from the hub and the model.
  virtual void MyOnDestroy();
  /// The derived house's own tuning record, used for Id when BasicHouseData is
  /// not authored; nullptr by default.
  virtual const hg::BasicHouseData* OwnRecord() const { return nullptr; }
  /// True for the one house whose first tap and first upgrade move the
  /// first-start tutorial on (the main house); false by default.
  virtual bool OpensTheTutorial() const { return false; }

  /// What a kind hands AwakeAs; any part may be empty.
  template <class M>
  struct KindParts {
    std::function<void(M&)> listen;                ///< subscribes the kind's handlers to its model (ListenToModel)
    std::function<void(EntitiesManager&)> claim;   ///< fills the kind's registry slot
    std::function<void()> refresh;                 ///< the kind's own labels
  };

  /// The start-up every kind shares: makes its model of type M from `record`
  /// (a default record, with the warning "<kind> on '<object>' has no <record>;
  /// default values are used", when none is authored), lets the kind listen to
  /// it, stores it as BasicHouseModel, wakes the base, fills the kind's registry
  /// slot (remembered in registry_) and refreshes its labels. Returns the model
  /// (owned by the base); nullptr only if the base refused it.
  template <class M, class D>
  M* AwakeAs(const std::string& kind, const std::string& recordName, TuningRef<D>& record, const KindParts<M>& parts) {
    record.OrDefault(kind + " on '" + Object().Name() + "'", recordName, "default values are used");
    auto model = std::make_unique<M>(*record);
    M* own = model.get();
    if (parts.listen) parts.listen(*own);
    BasicHouseModel = std::move(model);
    BasicHouse::OnAwake();
    if (parts.claim) {
      if (auto* registry = EntitiesManager::Instance()) {
        parts.claim(*registry);
        registry_.Set(registry);
      }
    }
    if (parts.refresh) parts.refresh();
    return own;
  }

  /// Subscribes `handler` of `self` to `list`, one of this house's model's
  /// lists; MyOnDestroy unsubscribes it.
  template <class H>
  void ListenToModel(CallbackList<>& list, H* self, void (H::*handler)()) {
    list.Subscribe(self, handler);
    modelListeners_.push_back([&list, self, handler] { list.Unsubscribe(self, handler); });
  }

  /// levelText <- "LVL " and the level.
  void UpdateLevelText();
  /// costText <- the next upgrade's cost.
  void UpdateCostText();

  std::unique_ptr<hg::BasicHouseModel> BasicHouseModel;
  Ref<UiButton> closeButton;
  Ref<EntitiesManager> registry_;  // the registry whose slot this house took

 private:
  void ShowUpgradeUI();
  void UpdateInteractabilityOfUpgradeButton();
  void UpdateSkin();
  void StartBuildingProcess();
  void AnnounceUpgradeFinished();
  void CheckFirstTutorial();
  void CheckSecondTutorial();
  Routine UpdateBuildingTimeRoutine();
  /// True when a ray through `screen` hits this building's own tagged object first.

  EntityRef<InteractiveComponent> interactiveComponent;
  EntityRef<ChangeSkinComponent> changeSkinComponent;
  EntityRef<ShowEffectComponent> showEffectComponent;
  Ref<TextLabel> buildingTimeText;
  Ref<TextLabel> costText;
  Ref<TextLabel> levelText;
  Ref<UiButton> upgradeButton;
  Ref<SceneObject> upgradeUI;
  TemplateRef upgradingEffect;
  Ref<SceneObject> infoUI;
  Ref<SceneObject> buildingUI;
  TapDetector tap;
  TapDetector refusedTap_;  // taps while the house does not take them, to answer them
  std::vector<std::function<void()>> modelListeners_;  // undoes each ListenToModel
  bool awoken_ = false;
  bool hubSubscribed_ = false;
  double upgradeStartedAt_ = 0;  // game time the upgrade under way began (or resumed)
};

}  // namespace hg
