#pragma once
// The physics world's broadphase: which volumes and bodies are near enough
// to look at closely. Things of one kind (the same PhysicsProxy flags: kind,
// trigger, layer and mask, body flags) share a tree of their bounds, and a
// thing that moves is looked up only in the trees of the kinds it meets, so
// a crowd of detectors that never meet each other makes no work among
// themselves. Pairs it makes are those whose bounds overlap and that
// PhysicsProxy::Meets allows (through the pair cache's filter), as with
// Bullet's own broadphase.
#include <memory>

class btBroadphaseInterface;
struct btBroadphaseProxy;

namespace hg {

/// A broadphase for Bullet's collision world; every object added to the
/// world must carry its PhysicsProxy as user pointer (BulletFilters).
std::unique_ptr<btBroadphaseInterface> MakeLayeredBroadphase();

/// Asks for the memory that moving `proxy` (one of that broadphase's) will
/// read, its kept bounds; a hint only, with no effect on what is computed.
void PrefetchKeptBounds(const btBroadphaseProxy* proxy);

}  // namespace hg
