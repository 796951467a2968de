#pragma once
// What the window host needs of an animation state machine to animate a
// model: the trigger it was last given. A game's animation driver (on a
// unit's skin object) implements it; the renderer finds it on the drawn
// object or its ancestors and picks a procedural animation by name
// ("Run", "Cut", "Put", "Idle", "Attack"; anything else idles).

#include <string>

namespace hg {

class Animated {
 public:
  virtual ~Animated() = default;
  /// The most recent trigger, or an empty string before the first one.
  virtual const std::string& CurrentTrigger() const = 0;
  /// Counts the triggers set so far, so setting the same one again (a new
  /// strike) restarts its animation; 0 when the driver does not count.
  virtual int TriggerCount() const { return 0; }
};

}  // namespace hg
