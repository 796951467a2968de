#include "platform/physics/LayeredBroadphase.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "platform/physics/BulletFilters.h"
#include "platform/physics/PhysicsProxy.h"

namespace hg {
namespace {

// Bounds are kept this much larger (world units) than the shape's, and
// stretched ahead of a moving thing by this share of their half size, but
// never by more than kMaxAhead, so that a tree is updated (and searched)
// only every few steps of a walk, not at every one. The cap keeps a wide
// volume (a warrior's detector) from reaching a metre and more ahead: in a
// crowd every such metre holds pairs that are looked at at every step,
// while a walker covers a few centimetres a step whatever its size. Pairs
// depend only on whether bounds overlap, and a shape's bounds always lie
// within the kept ones, so these numbers change how much work is done, not
// which contacts are found.
constexpr btScalar kMargin = 0.05f;
constexpr btScalar kPrediction = 0.25f;
constexpr btScalar kMaxAhead = 0.25f;

struct LaneProxy final : btBroadphaseProxy {
  using btBroadphaseProxy::btBroadphaseProxy;
  btDbvtNode* leaf = nullptr;
  int lane = 0;
  std::vector<LaneProxy*> partners;  // the other side of each of its pairs, in no order
};

// Bullet's pair cache, knowing each proxy's pairs. Bullet forgets a leaving
// proxy's pairs by walking every pair twice (once to free their contact
// state, once to remove them): in a crowd, where pairs grow with the number
// of things, every leaver paid for the whole crowd. This finds them through
// the proxy and does to them, in the same order, exactly what the walks
// would have done, so the cache (its pairs' order included) ends as Bullet's
// own would.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    slotsOf_ = nullptr;
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() != before) {
      Lane(a).partners.push_back(&Lane(b));
      Lane(b).partners.push_back(&Lane(a));
    }
    return pair;
  }

  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
    slotsOf_ = nullptr;
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) {
      Unlink(Lane(a), &Lane(b));
      Unlink(Lane(b), &Lane(a));
    }
    return info;
  }

  // Bullet's walk frees the contact state of the proxy's pairs in the order
  // they lie in the array.
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i : PairSlots(Lane(proxy))) cleanOverlappingPair(pairs[i], dispatcher);
    // The world destroys the proxy next; freeing contact state moves no pair,
    // so the removal can start from these same slots.
    slotsOf_ = proxy;
    slotsCount_ = pairs.size();
  }

  // Bullet's walk goes up the array, and each removal moves the last pair
  // into the freed slot, which the walk then looks at again: the same
  // removals, in the same order, from the slots alone.
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    const auto holds = [proxy](const btBroadphasePair& p) { return p.m_pProxy0 == proxy || p.m_pProxy1 == proxy; };
    const bool known = slotsOf_ == proxy && slotsCount_ == pairs.size();  // nothing added or removed since
    slotsOf_ = nullptr;
    std::vector<int>& slots = known ? slots_ : PairSlots(Lane(proxy));
    assert(std::all_of(slots.begin(), slots.end(), [&](int i) { return holds(pairs[i]); }) && "a pair moved since its slots were found");
    for (int i : slots) {
      // Slots past the end held pairs already moved down and removed.
      if (i >= pairs.size()) break;
      while (i < pairs.size() && holds(pairs[i])) removeOverlappingPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1, dispatcher);
    }
  }

 private:
  static LaneProxy& Lane(btBroadphaseProxy* p) { return *static_cast<LaneProxy*>(p); }

  static void Unlink(LaneProxy& from, LaneProxy* partner) {
    auto it = std::find(from.partners.begin(), from.partners.end(), partner);
    assert(it != from.partners.end() && "a pair its proxy did not know of");
    *it = from.partners.back();
    from.partners.pop_back();
  }

  // Where the proxy's pairs lie in the array, lowest first.
  std::vector<int>& PairSlots(LaneProxy& proxy) {
    slots_.clear();
    if (proxy.partners.empty()) return slots_;
    const btBroadphasePair* first = &getOverlappingPairArray()[0];
    for (LaneProxy* partner : proxy.partners) {
      const btBroadphasePair* pair = findPair(&proxy, partner);
      assert(pair && "a partner without its pair");
      slots_.push_back(static_cast<int>(pair - first));
    }
    std::sort(slots_.begin(), slots_.end());
    return slots_;
  }

  std::vector<int> slots_;  // reused from call to call
  // The proxy slots_ was last found for by a clean-up, and the pair count then.
  const btBroadphaseProxy* slotsOf_ = nullptr;
  int slotsCount_ = 0;
};

// Every leaf of a tree that overlaps a volume becomes a pair with `proxy`.
// Leaves that also overlap `known`, the proxy's kept bounds before they
// changed, are its partners already (see LayeredBroadphase::setAabb) and are
// passed over: asking the cache for a pair it holds changes nothing.
struct PairMaker final : btDbvt::ICollide {
  PairMaker(btOverlappingPairCache& c, LaneProxy* p, const btDbvtVolume* k) : cache(c), proxy(p), known(k) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<LaneProxy*>(leaf->data);
    if (other == proxy || (known && Intersect(*known, leaf->volume))) return;
    cache.addOverlappingPair(proxy, other);
  }
  btOverlappingPairCache& cache;
  LaneProxy* proxy;
  const btDbvtVolume* known;
};

struct RayTester final : btDbvt::ICollide {
  explicit RayTester(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

struct AabbTester final : btDbvt::ICollide {
  explicit AabbTester(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

class LayeredBroadphase final : public btBroadphaseInterface {
 public:
  ~LayeredBroadphase() override {
    // The world removes its objects first; whatever is left goes here.
    for (auto& l : lanes_) l->tree.clear();
  }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr, int group,
                                 int mask, btDispatcher*) override {
    const PhysicsProxy* kind = ProxyOf(static_cast<const btCollisionObject*>(userPtr));
    assert(kind && "an object entered the physics world without its proxy");
    auto* proxy = new LaneProxy(aabbMin, aabbMax, userPtr, group, mask);
    // Numbered as Bullet numbers them: the pair cache orders and finds pairs
    // by these.
    proxy->m_uniqueId = ++lastId_;
    proxy->lane = LaneOf(*kind);
    proxy->leaf = lanes_[static_cast<size_t>(proxy->lane)]->tree.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    MakePairs(*proxy, nullptr);
    return proxy;
  }

  void destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) override {
    auto* proxy = static_cast<LaneProxy*>(p);
    lanes_[static_cast<size_t>(proxy->lane)]->tree.remove(proxy->leaf);
    cache_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    delete proxy;
  }

  void setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*) override {
    auto* proxy = static_cast<LaneProxy*>(p);
    btDbvt& tree = lanes_[static_cast<size_t>(proxy->lane)]->tree;
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Two things whose kept bounds overlap always have their pair: it is
    // made when the later of the two got its bounds (here or at creation,
    // with every tree it meets searched), and only the clean-up, which keeps
    // overlapping ones, takes pairs away. So only the leaves the new bounds
    // reach and the old ones did not can be new partners.
    const btDbvtVolume before = proxy->leaf->volume;
    bool changed = false;
    if (!Intersect(proxy->leaf->volume, aabb)) {
      // Jumped clear of its kept bounds: start again from the exact ones.
      tree.remove(proxy->leaf);
      proxy->leaf = tree.insert(aabb, proxy);
      changed = true;
    } else {
      btVector3 ahead = (aabbMax - aabbMin) * (btScalar(0.5) * kPrediction);
      btVector3 delta = aabbMin - proxy->m_aabbMin;
      for (int i = 0; i < 3; ++i) {
        ahead[i] = btMin(ahead[i], kMaxAhead);
        if (delta[i] < 0) ahead[i] = -ahead[i];
      }
      changed = tree.update(proxy->leaf, aabb, ahead, kMargin);
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (changed) {
      MakePairs(*proxy, &before);
      cleanupNeeded_ = true;
    }
  }

  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
  }

  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override {
    RayTester tester(callback);
    for (auto& l : lanes_) {
      if (l->tree.empty()) continue;
      l->tree.rayTestInternal(l->tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                             callback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
    }
  }

  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override {
    AabbTester tester(callback);
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& l : lanes_) l->tree.collideTV(l->tree.m_root, bounds, tester);
  }

  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    // Leaves moved a little at a time leave a tree lopsided; a few of them
    // are put back in better places at every step, as Bullet does. A tree
    // that no kind meets is never searched for pairs (rays and sphere
    // queries find the same volumes whatever its shape), so it is left as
    // it is; for a lone leaf a pass only counts itself.
    for (auto& l : lanes_) {
      btDbvt& tree = l->tree;
      if (l->meets.empty() || !tree.m_root) continue;
      if (tree.m_leaves == 1) {
        ++tree.m_opath;
      } else {
        tree.optimizeIncremental(1 + tree.m_leaves / 100);
      }
    }
    if (!cleanupNeeded_) return;
    cleanupNeeded_ = false;
    // Pairs whose kept bounds no longer overlap go; the array is refilled
    // from its end as pairs leave.
    btBroadphasePairArray& pairs = cache_.getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
      auto* a = static_cast<LaneProxy*>(pairs[i].m_pProxy0);
      auto* b = static_cast<LaneProxy*>(pairs[i].m_pProxy1);
      if (Intersect(a->leaf->volume, b->leaf->volume)) {
        ++i;
      } else {
        cache_.removeOverlappingPair(a, b, dispatcher);
      }
    }
  }

  btOverlappingPairCache* getOverlappingPairCache() override { return &cache_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &cache_; }

  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override {
    bool any = false;
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    for (const auto& l : lanes_) {
      if (l->tree.empty()) continue;
      if (any) {
        Merge(bounds, l->tree.m_root->volume, bounds);
      } else {
        bounds = l->tree.m_root->volume;
        any = true;
      }
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
  }

  void printStats() override {}

 private:
  struct Lane {
    explicit Lane(const PhysicsProxy& k) : kind(k) {}
    PhysicsProxy kind;       // the flags its things share
    btDbvt tree;             // their kept bounds
    std::vector<int> meets;  // the lanes whose things they meet, itself included if so
  };

  int LaneOf(const PhysicsProxy& kind) {
    for (size_t i = 0; i < lanes_.size(); ++i) {
      if (lanes_[i]->kind.SameKind(kind)) return static_cast<int>(i);
    }
    int added = static_cast<int>(lanes_.size());
    lanes_.push_back(std::make_unique<Lane>(kind));
    for (int i = 0; i <= added; ++i) {
      if (!lanes_[static_cast<size_t>(i)]->kind.KindsMeet(kind)) continue;
      lanes_[static_cast<size_t>(added)]->meets.push_back(i);
      if (i != added) lanes_[static_cast<size_t>(i)]->meets.push_back(added);
    }
    return added;
  }

  void MakePairs(LaneProxy& proxy, const btDbvtVolume* known) {
    PairMaker maker(cache_, &proxy, known);
    for (int other : lanes_[static_cast<size_t>(proxy.lane)]->meets) {
      btDbvt& tree = lanes_[static_cast<size_t>(other)]->tree;
      tree.collideTV(tree.m_root, proxy.leaf->volume, maker);
    }
  }

  PairCache cache_;
  std::vector<std::unique_ptr<Lane>> lanes_;  // a tree does not move
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  int lastId_ = 0;
  bool cleanupNeeded_ = false;
};

}  // namespace

std::unique_ptr<btBroadphaseInterface> MakeLayeredBroadphase() { return std::make_unique<LayeredBroadphase>(); }

void PrefetchKeptBounds(const btBroadphaseProxy* proxy) {
  if (const auto* lane = static_cast<const LaneProxy*>(proxy); lane && lane->leaf) __builtin_prefetch(lane->leaf);
}

}  // namespace hg
