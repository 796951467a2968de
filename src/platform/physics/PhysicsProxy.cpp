#include "platform/physics/PhysicsProxy.h"

namespace hg {

bool PhysicsProxy::Meets(const PhysicsProxy& b) const {
  const PhysicsProxy& a = *this;
  if (a.owner == b.owner) return false;
  if (a.kind == Kind::Volume && b.kind == Kind::Volume) {
    return (a.trigger || b.trigger) && (a.mask & b.layer) && (b.mask & a.layer);
  }
  if (a.kind == Kind::Body && b.kind == Kind::Body) {
    return a.solid && b.solid && (a.dynamic || b.dynamic);
  }
  const PhysicsProxy& body = a.kind == Kind::Body ? a : b;
  const PhysicsProxy& volume = a.kind == Kind::Body ? b : a;
  return body.dynamic && body.solid && !volume.trigger && !volume.onBody;
}

}  // namespace hg
