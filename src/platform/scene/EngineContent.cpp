/*
 * Enters the built-in component types into a registry, each under its class name. Content files
 * and overrides refer to a component by the string given here, so changing one breaks content that
 * uses the old name.
 */
#include "platform/scene/EngineContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/HealthBar.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiAnchor.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiPanel.h"

namespace hg {

void RegisterEngineContent(ComponentRegistry& registry) {
  registry.Add<TextLabel>("TextLabel");
  registry.Add<UiButton>("UiButton");
  registry.Add<LightSource>("LightSource");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<UiPanel>("UiPanel");
  registry.Add<UiAnchor>("UiAnchor");
  registry.Add<HealthBar>("HealthBar");
}

}  // namespace hg
