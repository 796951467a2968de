#include "platform/physics/BulletFilters.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/WorldVolume.h"
#include "platform/physics/shapes/VolumeShape.h"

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
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) { setNearCallback(&NearPair); }

  void SetPass(PairPass pass) { pass_ = pass; }

  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    const PhysicsProxy* a = ProxyOf(o0);
    const PhysicsProxy* b = ProxyOf(o1);
    return a && b && a->Meets(*b) && btCollisionDispatcher::needsCollision(o0, o1);
  }

 private:
  // The broadphase keeps a pair while its kept bounds overlap, and those are
  // grown ahead of moving things: in a crowd most pairs are of volumes well
  // apart. Two volumes meet only to tell whether they touch (they push
  // nothing), so a pair of them whose bounds stand further apart than any
  // contact point can be kept, and that holds no point from before, would
  // come out of the narrow phase as it went in: empty. It is left as it is.
  static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(dispatcher);
    if (self.pass_ == PairPass::Moving && !self.Moves(pair)) return;
    if (!self.KeepsNoContact(pair)) defaultNearCallback(pair, dispatcher, info);
  }

  // Whether a pass inside the simulation step must look at the pair: a
  // body's, or a volume's that the step may carry elsewhere.
  static bool Moves(const btBroadphasePair& pair) {
    const PhysicsProxy* a = ProxyOf(pair.m_pProxy0);
    const PhysicsProxy* b = ProxyOf(pair.m_pProxy1);
    if (!a || !b) return true;
    const auto moves = [](const PhysicsProxy& p) { return p.kind != PhysicsProxy::Kind::Volume || p.ridesStep; };
    return moves(*a) || moves(*b);
  }

  bool KeepsNoContact(const btBroadphasePair& pair) {
    const PhysicsProxy* a = ProxyOf(pair.m_pProxy0);
    const PhysicsProxy* b = ProxyOf(pair.m_pProxy1);
    if (!a || !b || a->kind != PhysicsProxy::Kind::Volume || b->kind != PhysicsProxy::Kind::Volume) return false;
    // Bullet keeps a contact point while its two ends stand at most the
    // manifold's threshold apart along its normal and across it, so the
    // surfaces of a pair with a kept point are at most √2 thresholds apart;
    // a new point comes only from surfaces at most one threshold apart. The
    // bounds hold their shapes, so a gap between them beyond that (and the
    // touching slop) leaves nothing to keep or add.
    const float threshold = (getDispatcherFlags() & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                                ? btMin(a->contactReach, b->contactReach)
                                : gContactBreakingThreshold;
    const float reach = 1.4142136f * threshold + VolumeShape::kTouchSlop;
    const btBroadphaseProxy& p = *pair.m_pProxy0;
    const btBroadphaseProxy& q = *pair.m_pProxy1;
    bool apart = false;
    for (int i = 0; i < 3 && !apart; ++i) {
      apart = p.m_aabbMin[i] - q.m_aabbMax[i] > reach || q.m_aabbMin[i] - p.m_aabbMax[i] > reach;
    }
    // A wide detector's box holds a crowd in its corners, beyond its sphere.
    if (!apart) apart = SphereClear(*a, q, reach) || SphereClear(*b, p, reach);
    if (!apart) return false;
    if (!pair.m_algorithm) return true;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
      if (manifolds_[i]->getNumContacts() > 0) return false;  // Bullet itself lets them go
    }
    return true;
  }

  // Whether a sphere volume's surface stands further than `reach` from the
  // other's bounds (which hold the other's shape).
  static bool SphereClear(const PhysicsProxy& proxy, const btBroadphaseProxy& other, float reach) {
    const auto& v = static_cast<const WorldVolume&>(proxy);
    if (v.dims.Kind() != ColliderShape::Sphere) return false;
    const btVector3& c = v.object->getWorldTransform().getOrigin();
    btScalar squared = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar out = btMax(btMax(other.m_aabbMin[i] - c[i], c[i] - other.m_aabbMax[i]), btScalar(0));
      squared += out * out;
    }
    const btScalar clear = v.dims.Radius() + reach;
    return squared > clear * clear;
  }

  btManifoldArray manifolds_;  // reused from pair to pair
  PairPass pass_ = PairPass::Every;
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

void SetPairPass(btCollisionDispatcher& dispatcher, PairPass pass) { static_cast<Dispatcher&>(dispatcher).SetPass(pass); }

}  // namespace hg
