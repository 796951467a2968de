#pragma once
// Registers the analytics components and tuning records for content.

namespace hg {
class ComponentRegistry;
void RegisterAnalyticsContent(ComponentRegistry& registry);
}  // namespace hg
