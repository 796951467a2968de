#pragma once
// The wallet: the player's wood and money. Changed through four operations
// that clamp at zero and announce every change on the event hub.
#include "core/PlayerData.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class Player : public Singleton<Player> {
 public:
  /// The start-count record, set at design time.
  TuningRef<::hg::PlayerData> PlayerData;
  /// Current wood; 0 or more after any of the four operations. Written
  /// directly only by the save loader.
  int Wood = 0;
  /// Current money; 0 or more after any of the four operations. Written
  /// directly only by the save loader.
  int Money = 0;

  /// Money += value (no bound, saturating at the int range), then the hub's MoneyUpdateEvent.
  void IncreaseMoney(int value);
  /// Money = max(0, Money - value), then the hub's MoneyUpdateEvent.
  void DecreaseMoney(int value);
  /// Wood += value (no bound, saturating at the int range), then the hub's WoodUpdateEvent.
  void IncreaseWood(int value);
  /// Wood = max(0, Wood - value), then the hub's WoodUpdateEvent.
  void DecreaseWood(int value);

  void VisitFields(FieldVisitor& v) override;
  /// Copies the start counts (a missing record leaves both at 0, with a warning).
  void Awake() override;
};

}  // namespace hg
