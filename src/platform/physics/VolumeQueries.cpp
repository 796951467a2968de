/*
 * Answers rays and sphere overlaps in two stages. The broadphase calls a query object's process
 * for each candidate, which filters it with Wanted, moves the ray or sphere into the volume's
 * local space and tests it against its dims. The ray query keeps one best hit as it goes, while
 * the sphere query gathers all hits and the caller sorts them, so neither result depends on the
 * order in which candidates are offered.
 */
#include "platform/physics/VolumeQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletFilters.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WorldVolume.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Letting only the Volume kind through is what makes the casts to WorldVolume in both callbacks
// valid. One shared bit is enough for the layers: layer 4 passes a mask of 6, layer 1 does not.
bool Wanted(const PhysicsProxy* p, TriggerHits triggers, LayerMask layers) {
  return p && p->kind == PhysicsProxy::Kind::Volume && (triggers == TriggerHits::Include || !p->trigger) && (p->layer & layers);
}

// Bullet's broadphase offers the volumes whose bounds the ray crosses; each
// is then tested exactly against its primitive shape.
struct RayQuery final : btBroadphaseRayCallback {
  RayQuery(Vec3 o, Vec3 d, float length, TriggerHits t, LayerMask l) : origin(o), dir(d), triggers(t), layers(l) {
    const float da[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a large finite inverse instead of a division by zero. Direction (0,
      // 0, -1) gives signs 0, 0, 1.
      m_rayDirectionInverse[i] = da[i] == 0 ? BT_LARGE_FLOAT : 1 / da[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* p) override {
    const PhysicsProxy* proxy = ProxyOf(p);
    if (!Wanted(proxy, triggers, layers)) return true;
    const auto* v = static_cast<const WorldVolume*>(proxy);
    const btTransform& t = v->object->getWorldTransform();
    Vec3 o = FromBt(t.invXform(ToBt(origin)));
    // A direction is only rotated, not moved; the transpose of a rotation is its inverse. Lengths
    // are kept, so the local hit distance is also the world distance.
    Vec3 d = FromBt(t.getBasis().transpose() * ToBt(dir));
    auto hit = v->dims.Raycast(o, d);
    if (!hit || hit->distance > m_lambda_max) return true;
    // Equal distances go to the earlier created volume, whatever order the
    // broadphase offers them in.
    bool nearer = !best || hit->distance < distance - 1e-6f * (1 + distance);
    // The margin grows with the distance: with the best hit at 9 it is about 0.00001, so a hit at
    // 8.999995 counts as equal and wins only with a lower serial.
    bool tieWon = best && !nearer && hit->distance <= distance + 1e-6f * (1 + distance) && v->serial < best->serial;
    if (nearer || tieWon) {
      best = v;
      distance = hit->distance;
      normal = FromBt(t.getBasis() * ToBt(hit->normal));
    }
    return true;
  }

  Vec3 origin, dir;
  TriggerHits triggers;
  LayerMask layers;
  // Null until something is hit; distance and normal mean nothing before that.
  const WorldVolume* best = nullptr;
  float distance = 0;
  Vec3 normal{};
};

struct SphereQuery final : btBroadphaseAabbCallback {
  SphereQuery(Vec3 c, float r, TriggerHits t, LayerMask l) : center(c), radius(r), triggers(t), layers(l) {}

  bool process(const btBroadphaseProxy* p) override {
    const PhysicsProxy* proxy = ProxyOf(p);
    if (!Wanted(proxy, triggers, layers)) return true;
    const auto* v = static_cast<const WorldVolume*>(proxy);
    Vec3 local = FromBt(v->object->getWorldTransform().invXform(ToBt(center)));
    if (v->dims.TouchesSphere(local, radius)) found.push_back(v);
    return true;
  }

  Vec3 center;
  float radius;
  TriggerHits triggers;
  LayerMask layers;
  std::vector<const WorldVolume*> found;
};

}  // namespace

std::optional<RaycastHit> VolumeQueries::Raycast(Vec3 origin, Vec3 direction, TriggerHits triggers,
                                                 LayerMask layers) const {
  const Vec3 dir = direction;
  // "However far" without losing precision: just past the farthest corner of
  // everything in the world.
  btVector3 lo, hi;
  broadphase_.getBroadphaseAabb(lo, hi);
  float length = 0;
  // The three low bits of i choose hi or lo for x, y and z, so 0 to 7 visits all eight corners: 5
  // is (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()};
    length = std::max(length, Vec3::Distance(origin, corner));
  }
  // Keeps the ray longer than zero even when the origin lies on the only corner.
  length += 1;
  RayQuery query(origin, dir, length, triggers, layers);
  broadphase_.rayTest(ToBt(origin), ToBt(origin + dir * length), query);
  if (!query.best) return std::nullopt;
  RaycastHit hit;
  hit.collider = query.best->collider;
  hit.object = &query.best->collider->Object();
  hit.distance = query.distance;
  hit.point = origin + dir * query.distance;
  hit.normal = query.normal.Normalized();
  return hit;
}

std::vector<Collider*> VolumeQueries::OverlapSphere(Vec3 center, float radius, TriggerHits triggers,
                                                    LayerMask layers) const {
  SphereQuery query(center, radius, triggers, layers);
  // The slop widens the coarse box so that volumes just past the radius still reach the exact
  // test.
  btVector3 reach(radius + VolumeShape::kTouchSlop, radius + VolumeShape::kTouchSlop, radius + VolumeShape::kTouchSlop);
  broadphase_.aabbTest(ToBt(center) - reach, ToBt(center) + reach, query);
  std::vector<const WorldVolume*>& found = query.found;
  std::sort(found.begin(), found.end(), [](const WorldVolume* a, const WorldVolume* b) { return a->serial < b->serial; });
  // Removing repeats needs equal pointers side by side, which the sort by serial provides.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const WorldVolume* v : found) out.push_back(v->collider);
  return out;
}

}  // namespace hg
