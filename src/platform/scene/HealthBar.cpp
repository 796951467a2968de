/*
 * Clamps the health share and lets a field visitor read or set the bar's look, through temporaries
 * for colour and side.
 */
#include "platform/scene/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hg {

void HealthBar::SetFraction(float fraction) { fraction_ = std::isfinite(fraction) ? std::clamp(fraction, 0.f, 1.f) : 0; }

void HealthBar::VisitFields(FieldVisitor& v) {
  v.Field("height", height_);
  v.Field("width", width_);
  Vec3 rgb{colour_.r, colour_.g, colour_.b};
  v.Field("colour", rgb);
  // Alpha is not among the visited fields, so it keeps its value.
  colour_ = {rgb.x, rgb.y, rgb.z, colour_.a};
  std::string side = side_ == Side::Friend ? "friend" : "foe";
  v.Field("side", side);
  v.Require("side", side == "friend" || side == "foe", "must be \"friend\" or \"foe\"");
  // Text other than "friend" gives Foe, even when Require has reported it.
  side_ = side == "friend" ? Side::Friend : Side::Foe;
}

}  // namespace hg
