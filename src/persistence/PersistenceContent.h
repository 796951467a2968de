#pragma once
// Registers the persistence components for content.

namespace hg {
class ComponentRegistry;
/// Adds PlayerDataManager and HouseDataInjector.
void RegisterPersistenceContent(ComponentRegistry& registry);
}  // namespace hg
