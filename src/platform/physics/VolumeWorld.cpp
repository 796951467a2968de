#include "platform/physics/VolumeWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/physics/BulletFilters.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/WorldVolume.h"

namespace hg {
namespace {

class VolumeWorld final : public btDiscreteDynamicsWorld {
 public:
  VolumeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase, btConstraintSolver& solver,
              btCollisionConfiguration& config, StaleBounds& stale)
      : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config), stale_(stale) {}

  // Bullet's own pass walks every object and hands each one's bounds to the
  // broadphase. For a volume that stayed where it was, with the same shape,
  // those bounds are the ones the broadphase already holds, and it would
  // keep its tree and pairs as they are: only the walk's order and the
  // objects that changed matter, and both are kept. The objects due are the
  // bodies (all of them are in the list of non-static ones) and the volumes
  // marked stale; sorted by their place in the world's array, they come in
  // the walk's order without the walk.
  void updateAabbs() override {
    due_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) due_.push_back(m_nonStaticRigidBodies[i]);
    std::vector<WorldVolume*>& listed = stale_.Listed();
    for (WorldVolume* v : listed) {
      if (v->boundsStale) due_.push_back(v->object.get());
    }
    std::sort(due_.begin(), due_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* o : due_) {
      assert(o->getWorldArrayIndex() >= 0 && o->getWorldArrayIndex() < m_collisionObjects.size() &&
             m_collisionObjects[o->getWorldArrayIndex()] == o && "an object due for new bounds is not in the world");
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      auto* proxy = const_cast<PhysicsProxy*>(ProxyOf(o));
      if (proxy && proxy->kind == PhysicsProxy::Kind::Volume) StaleBounds::Clear(*static_cast<WorldVolume*>(proxy));
      updateSingleAabb(o);
    }
    // Those left marked (asleep, when not every object is updated) wait for the next pass.
    std::erase_if(listed, [](WorldVolume* v) {
      if (v->boundsStale) return false;
      v->staleListed = false;
      return true;
    });
  }

 private:
  StaleBounds& stale_;
  std::vector<btCollisionObject*> due_;  // reused from pass to pass
};

}  // namespace

void StaleBounds::Mark(WorldVolume& v) {
  v.boundsStale = true;
  if (v.staleListed) return;
  v.staleListed = true;
  listed_.push_back(&v);
}

void StaleBounds::Clear(WorldVolume& v) { v.boundsStale = false; }

void StaleBounds::Forget(WorldVolume& v) {
  v.boundsStale = false;
  if (!v.staleListed) return;
  v.staleListed = false;
  std::erase(listed_, &v);
}

std::unique_ptr<btDiscreteDynamicsWorld> MakeVolumeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                                                         btConstraintSolver& solver, btCollisionConfiguration& config,
                                                         StaleBounds& stale) {
  return std::make_unique<VolumeWorld>(dispatcher, broadphase, solver, config, stale);
}

}  // namespace hg
