#include "interaction/InteractiveComponent.h"

#include "core/EventManager.h"

namespace hg {

void InteractiveComponent::ChangeInteractive(bool value) { interactive = value; }

void InteractiveComponent::Awake() {
  // Subscribed from creation on, even while the object is inactive (a house
  // not built yet), so it is in step when it appears.
  if (auto* hub = EventManager::Instance()) hub->onInteractiveChange().Subscribe(this, &InteractiveComponent::ChangeInteractive);
}

void InteractiveComponent::OnDestroy() {
  if (auto* hub = EventManager::Instance()) hub->onInteractiveChange().Unsubscribe(this, &InteractiveComponent::ChangeInteractive);
}

}  // namespace hg
