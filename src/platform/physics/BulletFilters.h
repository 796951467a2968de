#pragma once
// How the Bullet world is told which pairs to look at (PhysicsProxy::Meets):
// its broadphase makes no pair the rule refuses, and its dispatcher checks
// again the pairs made before a flag changed. The dispatcher also passes
// over two volumes too far apart to keep or make a contact point (by their
// bounds, a sphere's own surface and PhysicsProxy::contactReach), so a
// crowd's pairs of near but not touching volumes cost no contact search. Every Bullet object of the world
// carries its PhysicsProxy as user pointer.
#include <memory>

struct btBroadphaseProxy;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
struct btOverlapFilterCallback;

namespace hg {

struct PhysicsProxy;

/// The proxy a Bullet object carries; nullptr for nullptr or none.
const PhysicsProxy* ProxyOf(const btCollisionObject* o);
const PhysicsProxy* ProxyOf(const btBroadphaseProxy* p);

/// Which pairs a collision pass looks at closely: every pair, or (inside a
/// simulation step, whose contacts only the bodies use) only the pairs of a
/// body or of a volume marked PhysicsProxy::ridesStep. The pass after the
/// step looks at every pair where the volumes then stand; a pair of two
/// volumes the step does not move stands there already, and looking at it
/// twice in one place leaves it as looking once does.
enum class PairPass { Every, Moving };

/// The broadphase's pair filter.
std::unique_ptr<btOverlapFilterCallback> MakePairFilter();
/// A dispatcher over `config` (which must outlive it) that applies the rule.
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration& config);
/// Sets the pass of a dispatcher made by MakeDispatcher (Every to begin with).
void SetPairPass(btCollisionDispatcher& dispatcher, PairPass pass);

}  // namespace hg
