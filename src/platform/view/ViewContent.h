#pragma once
// Registers the view library's component types for content.

namespace hg {
class ComponentRegistry;
/// Adds ViewCamera (authored fields: fieldOfView, nearClip, farClip).
void RegisterViewContent(ComponentRegistry& registry);
}  // namespace hg
