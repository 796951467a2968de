#include "platform/physics/VolumeWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletFilters.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/WorldVolume.h"

namespace hg {
namespace {

class VolumeWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet's own pass walks every object and hands each one's bounds to the
  // broadphase. For a volume that stayed where it was, with the same shape,
  // those bounds are the ones the broadphase already holds, and it would
  // keep its tree and pairs as they are: only the walk's order and the
  // objects that changed matter, and both are kept.
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      auto* proxy = const_cast<PhysicsProxy*>(ProxyOf(o));
      if (proxy && proxy->kind == PhysicsProxy::Kind::Volume) {
        auto* v = static_cast<WorldVolume*>(proxy);
        if (!v->boundsStale) continue;
        v->boundsStale = false;
      }
      updateSingleAabb(o);
    }
  }
};

}  // namespace

std::unique_ptr<btDiscreteDynamicsWorld> MakeVolumeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                                                         btConstraintSolver& solver, btCollisionConfiguration& config) {
  return std::make_unique<VolumeWorld>(&dispatcher, &broadphase, &solver, &config);
}

}  // namespace hg
