#pragma once
// Makes its object visible: the window host draws the named model of
// assets/models/ at the object's placement, lit by the active light rig.
// Headless runs keep it as plain data.
#include <string>

#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"
#include "platform/scene/IColoured.h"
#include "platform/scene/Math.h"

namespace hg {

class MeshRenderer : public Component, public IColoured {
 public:
  /// Name of the model file without folder and extension ("sawmill-1").
  const std::string& Model() const { return model_; }
  void SetModel(std::string model) { model_ = std::move(model); }
  /// Multiplies the model's flat colours; alpha below 1 draws it see-through.
  Colour Tint() const { return tint_; }
  void SetTint(Colour tint) { tint_ = tint; }
  /// The tint, so an alpha fade (a reward marker's icon) fades the model.
  Colour GetColour() const override { return tint_; }
  void SetColour(Colour colour) override { tint_ = colour; }
  /// Light the model gives off itself, whatever the light rig (each channel
  /// a share of its own colours, 0 to 1): what keeps it seen at night.
  Vec3 Glow() const { return glow_; }
  void SetGlow(Vec3 glow) { glow_ = glow; }
  /// Whether the model darkens what lies behind it from the sun.
  bool CastShadows() const { return castShadows_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string model_;
  Colour tint_;
  Vec3 glow_;
  bool castShadows_ = true;
};

}  // namespace hg
