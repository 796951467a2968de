/*
 * Decides from flags alone which things can meet, with the same answer whichever of the two is
 * asked.
 */
#include "platform/physics/PhysicsProxy.h"

namespace hg {

bool PhysicsProxy::KindsMeet(const PhysicsProxy& b) const {
  const PhysicsProxy& a = *this;
  if (a.kind == Kind::Volume && b.kind == Kind::Volume) {
    // Layer 1 with mask 2 meets layer 2 only if that one's mask includes 1.
    return (a.trigger || b.trigger) && (a.mask & b.layer) && (b.mask & a.layer);
  }
  if (a.kind == Kind::Body && b.kind == Kind::Body) {
    return a.solid && b.solid && (a.dynamic || b.dynamic);
  }
  const PhysicsProxy& body = a.kind == Kind::Body ? a : b;
  const PhysicsProxy& volume = a.kind == Kind::Body ? b : a;
  // A volume on a body is left out because its body does the pushing.
  return body.dynamic && body.solid && !volume.trigger && !volume.onBody;
}

bool PhysicsProxy::SameKind(const PhysicsProxy& o) const {
  return kind == o.kind && trigger == o.trigger && layer == o.layer && mask == o.mask && onBody == o.onBody &&
         dynamic == o.dynamic && solid == o.solid;
}

}  // namespace hg
