#include "platform/physics/VolumeWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/StaleBounds.h"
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
    // Each object's place is read once (the sort compares the copies).
    due_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btCollisionObject* o = m_nonStaticRigidBodies[i];
      due_.push_back({o->getWorldArrayIndex(), o, nullptr});
    }
    std::vector<WorldVolume*>& listed = stale_.Listed();
    // The objects lie all over the heap: each is asked for a few ahead of its
    // turn, and what its update reads (its shape, its broadphase entry) once
    // it has come.
    constexpr size_t kAhead = 6;
    for (size_t i = 0; i < listed.size(); ++i) {
      if (i + 2 * kAhead < listed.size()) {
        const WorldVolume* later = listed[i + 2 * kAhead];
        __builtin_prefetch(&later->object);
        __builtin_prefetch(&later->boundsStale);
      }
      if (i + kAhead < listed.size()) __builtin_prefetch(listed[i + kAhead]->object.get());
      WorldVolume* v = listed[i];
      if (v->boundsStale) due_.push_back({v->object->getWorldArrayIndex(), v->object.get(), v});
    }
    std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.place < b.place; });
    for (size_t i = 0; i < due_.size(); ++i) {
      if (i + kAhead < due_.size()) {
        const btCollisionObject* next = due_[i + kAhead].object;
        __builtin_prefetch(next->getBroadphaseHandle());
        __builtin_prefetch(next->getCollisionShape());
      }
      if (i + kAhead / 2 < due_.size()) PrefetchKeptBounds(due_[i + kAhead / 2].object->getBroadphaseHandle());
      const Due& d = due_[i];
      btCollisionObject* o = d.object;
      assert(d.place >= 0 && d.place < m_collisionObjects.size() && m_collisionObjects[d.place] == o &&
             "an object due for new bounds is not in the world");
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      if (d.volume) StaleBounds::Clear(*d.volume);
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
  struct Due {
    int place;                 // in the world's array of objects
    btCollisionObject* object;
    WorldVolume* volume;       // or nullptr for a body
  };
  StaleBounds& stale_;
  std::vector<Due> due_;  // reused from pass to pass
};

}  // namespace

std::unique_ptr<btDiscreteDynamicsWorld> MakeVolumeWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                                                         btConstraintSolver& solver, btCollisionConfiguration& config,
                                                         StaleBounds& stale) {
  return std::make_unique<VolumeWorld>(dispatcher, broadphase, solver, config, stale);
}

}  // namespace hg
