/*
 * Shows a visitor the panel's fields, passing the colour as an RGB vector that is copied back
 * before alpha.
 */
#include "platform/scene/UiPanel.h"

namespace hg {

void UiPanel::VisitFields(FieldVisitor& v) {
  v.Field("size", size_);
  Vec3 rgb{colour_.r, colour_.g, colour_.b};
  v.Field("colour", rgb);
  colour_ = {rgb.x, rgb.y, rgb.z, colour_.a};
  v.Field("alpha", colour_.a);
  v.Field("worldSpace", worldSpace_);
}

}  // namespace hg
