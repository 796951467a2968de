#pragma once
// The HUD counters of wood and money, kept in step with the wallet.
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/TextLabel.h"

namespace hg {

class UIManager : public Singleton<UIManager> {
 public:
  /// Shows the wallet's money in plain decimal.
  void UpdateMoney();
  /// Shows the wallet's wood in plain decimal.
  void UpdateWood();
  /// UpdateMoney() then UpdateWood().
  void StartInit();

  void VisitFields(FieldVisitor& v) override;
  /// Subscribes the two updates to the hub's money and wood lists.
  void Awake() override;
  /// Shows the amounts the save loader set during creation.
  void Start() override;
  /// Unsubscribes when the hub is still present.
  void OnDestroy() override;

 private:
  Ref<TextLabel> moneyCount;
  Ref<TextLabel> woodCount;
};

}  // namespace hg
