#pragma once
// The touch switch of one object: follows the hub's interactivity broadcast
// and can also be switched alone. Houses, construction sites and the camera
// consult the one on their own object before reacting to the player.
#include "platform/scene/Component.h"

namespace hg {

class InteractiveComponent : public Component {
 public:
  /// Whether the object reacts to the player; false until the first broadcast or switch.
  bool Interactive() const { return interactive; }
  /// Sets the flag; the hub's broadcast handler and the way to switch one object alone.
  void ChangeInteractive(bool value);

  /// Subscribes to the hub's onInteractiveChange.
  void Awake() override;
  /// Unsubscribes when the hub is still present.
  void OnDestroy() override;

 private:
  bool interactive = false;
};

}  // namespace hg
