#pragma once
// What the houses make of the village, as plain numbers: the levels and the
// bonuses that units and fights read. Each house takes its slot when it wakes
// and writes its figures again whenever they change (its saved state
// arriving, every completed upgrade); a slot whose house is gone reads as
// absent. The level raises that change a unit's look are announced too, and
// a fallen warrior asks for its replacement here.
#include "core/EntityRef.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {

class VillageState {
 public:
  /// The latest figures of the one house of a kind, and which house wrote them.
  template <class Figures>
  class Slot {
   public:
    /// The figures, or nullptr when no house holds the slot or its house has been destroyed.
    const Figures* Get() const { return holder_ ? &figures_ : nullptr; }
    /// `house` takes the slot from any earlier holder and writes its figures.
    void Claim(Component& house, const Figures& figures) {
      holder_.Set(&house);
      figures_ = figures;
    }
    /// Writes the figures when `house` holds the slot; nothing otherwise.
    void Update(const Component& house, const Figures& figures) {
      if (holder_.Refers(&house)) figures_ = figures;
    }
    /// Empties the slot when `house` holds it.
    void Release(const Component& house) {
      if (holder_.Refers(&house)) holder_.Reset();
    }
    /// The component holding the slot, or nullptr.
    Component* Holder() const { return holder_.Get(); }

   private:
    EntityRef<Component> holder_;
    Figures figures_;
  };

  struct SawmillFigures {
    int level = 1;
    int additionalWood = 0;  // per tree a citizen cuts
  };
  struct SmithyFigures {
    int level = 1;
    int additionalStrength = 0;  // per warrior's strike
    int additionalHP = 0;        // to a warrior's starting health
    int additionalWood = 0;      // per tree a citizen cuts
    int additionalMoney = 0;     // per enemy killed
  };
  struct TowersFigures {
    int level = 1;
    int damage = 0;  // of every cannonball blast
  };
  struct MainHouseFigures {
    int level = 1;
    Ref<SceneObject> spawnPoint;  // where units come home to; the house itself when empty
  };

  Slot<SawmillFigures> Sawmill;
  Slot<SmithyFigures> Smithy;
  Slot<TowersFigures> Towers;
  Slot<MainHouseFigures> Main;

  /// Raised by the sawmill with its new level after each completed upgrade.
  CallbackList<int> SawmillUpgraded;
  /// Raised by the smithy with its new level after each completed upgrade.
  CallbackList<int> SmithyUpgraded;
  /// Raised by a fallen warrior with the delay (seconds of game time) before its replacement.
  CallbackList<float> WarriorReplacementAsked;

  /// Where units walk home to: the main house's spawn point, or the house's
  /// own object when it has none; nullptr when no main house stands.
  SceneObject* Home() const;
};

}  // namespace hg
