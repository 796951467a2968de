/*
 * Handles a label's authored fields, its alignment and its countdown arithmetic; Awake turns the
 * alignment name that VisitFields exposes into the enum.
 */
#include "platform/scene/TextLabel.h"

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void TextLabel::VisitFields(FieldVisitor& v) {
  v.Field("text", text_);
  Vec3 rgb{colour_.r, colour_.g, colour_.b};
  v.Field("colour", rgb);
  // The visitor may have changed the copy, so it is written back; alpha is a field of its own.
  colour_ = {rgb.x, rgb.y, rgb.z, colour_.a};
  v.Field("alpha", colour_.a);
  v.Field("worldSpace", worldSpace_);
  v.Field("fontSize", fontSize_);
  v.Field("align", alignName_);
}

float TextLabel::Countdown::ShareLeft() const {
  // Avoids dividing by zero; otherwise 15 of 60 seconds gives 0.25.
  if (full <= 0) return 0;
  return static_cast<float>(std::clamp(left / full, 0.0, 1.0));
}

void TextLabel::SetCountdown(double leftSeconds, double fullSeconds) {
  // Raised to 0 first so the clamp below has a valid range: 90 of 60 is stored as 60 of 60.
  const double full = std::max(0.0, fullSeconds);
  countdown_ = Countdown{std::clamp(leftSeconds, 0.0, full), full};
}

void TextLabel::Awake() {
  if (alignName_ == "left") {
    align_ = Align::Left;
  } else if (alignName_ == "right") {
    align_ = Align::Right;
  } else {
    if (alignName_ != "centre" && alignName_ != "center") {
      Log::Warning("TextLabel on " + Object().Name() + ": align \"" + alignName_ +
                   "\" is not centre, left or right; centring it");
    }
    align_ = Align::Centre;
  }
}

}  // namespace hg
