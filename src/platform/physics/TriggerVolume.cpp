/*
 * Sets the inherited flag once Collider's own construction is done.
 */
#include "platform/physics/TriggerVolume.h"

namespace hg {

TriggerVolume::TriggerVolume() { IsTrigger = true; }

}  // namespace hg
