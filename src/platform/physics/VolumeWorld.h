#pragma once
// The physics world as Bullet runs it, told which volumes moved. Bullet
// recomputes the bounds of every object before each collision pass; a
// village's volumes mostly stand still (houses, sites, the ground, a
// warrior waiting), and bounds computed again from an unchanged placement
// and shape come out as they were and leave the broadphase as it was. This
// world recomputes them only for bodies (always: the simulation moves them)
// and for volumes marked stale (then clears the mark), in the order Bullet
// would, so the broadphase sees the same calls for the
// objects that changed and none for the rest.
#include <memory>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btDispatcher;

namespace hg {

class StaleBounds;

/// A dynamics world over the given parts (which must outlive it); every
/// object added to it must carry its PhysicsProxy as user pointer
/// (BulletFilters), and a volume whose Bullet object was placed anew, got a
/// new shape or entered the world must be marked in `stale` (which also
/// outlives it) before the next collision pass; bodies are always updated.
std::unique_ptr<btDiscreteDynamicsWorld> MakeVolumeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                                                         btConstraintSolver& solver, btCollisionConfiguration& config,
                                                         StaleBounds& stale);

}  // namespace hg
