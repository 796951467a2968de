#pragma once
// Registers the navigation component types so content can name them.

namespace hg {
class ComponentRegistry;
/// Adds NavSurface, NavObstacle and NavAgent.
void RegisterNavContent(ComponentRegistry& registry);
}  // namespace hg
