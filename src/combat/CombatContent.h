#pragma once
// Registers the combat components and tuning records for content.

namespace hg {
class ComponentRegistry;
void RegisterCombatContent(ComponentRegistry& registry);
}  // namespace hg
