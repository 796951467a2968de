#pragma once
// Registers the physics component types so content can name them.

namespace hg {
class ComponentRegistry;
/// Adds Collider, TriggerVolume and PhysicsBody.
void RegisterPhysicsContent(ComponentRegistry& registry);
}  // namespace hg
