/*
 * Lists a light's fields for a visitor; colour passes as RGB, so alpha becomes 1.
 */
#include "platform/scene/LightSource.h"

namespace hg {

void LightSource::VisitFields(FieldVisitor& v) {
  v.Field("ambient", ambient_);
  Vec3 rgb{colour_.r, colour_.g, colour_.b};
  v.Field("colour", rgb);
  colour_ = {rgb.x, rgb.y, rgb.z, 1};
  v.Field("intensity", intensity_);
}

}  // namespace hg
