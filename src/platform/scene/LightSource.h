#pragma once
// A scene light: a directional light (the sun) or the ambient part of a
// lighting rig. The renderer lights the scene with the active ones.
#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"

namespace hg {

class LightSource : public Component {
 public:
  enum class Kind { Directional, Ambient };
  Kind GetKind() const { return ambient_ ? Kind::Ambient : Kind::Directional; }
  Colour GetColour() const { return colour_; }
  float Intensity() const { return intensity_; }
  void VisitFields(FieldVisitor& v) override;

 private:
  bool ambient_ = false;
  Colour colour_;
  float intensity_ = 1;
};

}  // namespace hg
