#pragma once
// Registers the engine's own component types (UI model) for content.

namespace hg {
class ComponentRegistry;
/// Adds TextLabel, UiButton, LightSource, MeshRenderer and UiPanel.
void RegisterEngineContent(ComponentRegistry& registry);
}  // namespace hg
