/*
 * Ties engine component types to the names a ComponentRegistry knows them by, adding to the
 * caller's registry and keeping no state of its own.
 */
#include "platform/core/CoreContent.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/HealthBar.h"
#include "platform/core/LightSource.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/TextLabel.h"
#include "platform/core/UiAnchor.h"
#include "platform/core/UiButton.h"
#include "platform/core/UiPanel.h"

namespace hg {

void RegisterEngineContent(ComponentRegistry& registry) {
  // The name is a literal apart from the class, so renaming the class leaves it unchanged.
  registry.Add<TextLabel>("TextLabel");
  registry.Add<UiButton>("UiButton");
  registry.Add<LightSource>("LightSource");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<UiPanel>("UiPanel");
  registry.Add<UiAnchor>("UiAnchor");
  registry.Add<HealthBar>("HealthBar");
}

}  // namespace hg
