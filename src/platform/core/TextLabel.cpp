/*
 * Passes a label's stored fields to a visitor, which may change them.
 */
#include "platform/core/TextLabel.h"

namespace hg {

void TextLabel::VisitFields(FieldVisitor& v) {
  v.Field("text", text_);
  Vec3 rgb{colour_.r, colour_.g, colour_.b};
  v.Field("colour", rgb);
  // Takes back what the visitor left in rgb; alpha is carried over and visited separately.
  colour_ = {rgb.x, rgb.y, rgb.z, colour_.a};
  v.Field("alpha", colour_.a);
  v.Field("worldSpace", worldSpace_);
  v.Field("fontSize", fontSize_);
}

}  // namespace hg
