#include "platform/physics/BulletFilters.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsProxy.h"

namespace hg {
namespace {

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsProxy* a = ProxyOf(p0);
    const PhysicsProxy* b = ProxyOf(p1);
    return a && b && a->Meets(*b);
  }
};

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    const PhysicsProxy* a = ProxyOf(o0);
    const PhysicsProxy* b = ProxyOf(o1);
    return a && b && a->Meets(*b) && btCollisionDispatcher::needsCollision(o0, o1);
  }
};

}  // namespace

const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

const PhysicsProxy* ProxyOf(const btBroadphaseProxy* p) {
  return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

std::unique_ptr<btOverlapFilterCallback> MakePairFilter() { return std::make_unique<PairFilter>(); }

std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration& config) {
  return std::make_unique<Dispatcher>(&config);
}

}  // namespace hg
