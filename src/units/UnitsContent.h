#pragma once
// Registers the units components and tuning records for content.

namespace hg {
class ComponentRegistry;
void RegisterUnitsContent(ComponentRegistry& registry);
}  // namespace hg
