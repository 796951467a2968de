#pragma once
// Registers the buildings components and tuning records for content.

namespace hg {
class ComponentRegistry;
void RegisterBuildingsContent(ComponentRegistry& registry);
}  // namespace hg
