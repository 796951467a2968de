/*
 * Hands out rows of the flag table, the last freed first, growing it only when none is free.
 */
#include "platform/scene/ComponentStates.h"

#include <cassert>

namespace hg {

ComponentStates::Slot ComponentStates::Take(bool active) {
  const std::uint8_t flags = active ? kAlive | kActive : kAlive;
  if (!free_.empty()) {
    Slot slot = free_.back();
    free_.pop_back();
    // Overwrites the whole byte (9 when active, else 1), clearing the previous component's started
    // flag.
    flags_[slot] = flags;
    return slot;
  }
  flags_.push_back(flags);
  return static_cast<Slot>(flags_.size() - 1);
}

void ComponentStates::Free(Slot slot) {
  assert(slot < flags_.size() && !Alive(slot) && "a slot is freed only once its component is dead");
  free_.push_back(slot);
}

}  // namespace hg
