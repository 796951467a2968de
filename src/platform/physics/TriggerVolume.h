#pragma once
// The volume the game uses to notice things walking or flying into an
// object: a Collider whose IsTrigger starts true.
#include "platform/physics/Collider.h"

namespace hg {

class TriggerVolume : public Collider {
 public:
  /// A 1 × 1 × 1 trigger box unless authored otherwise.
  TriggerVolume();
};

}  // namespace hg
