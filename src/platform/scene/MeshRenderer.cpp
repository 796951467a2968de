/*
 * Names the renderer's fields for a visitor.
 */
#include "platform/scene/MeshRenderer.h"

namespace hg {

void MeshRenderer::VisitFields(FieldVisitor& v) {
  v.Field("model", model_);
  Vec3 rgb{tint_.r, tint_.g, tint_.b};
  v.Field("tint", rgb);
  // Carries a visitor's change to rgb back; alpha has its own field.
  tint_ = {rgb.x, rgb.y, rgb.z, tint_.a};
  v.Field("alpha", tint_.a);
  v.Field("castShadows", castShadows_);
  v.Field("glow", glow_);
}

}  // namespace hg
