#pragma once
// What a player sees of a hit on a unit: its health bar (a HealthBar on the
// same object) shows the share left once it is below full, and the unit's
// visible models flash bright for a moment, so a hit reads at night too.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Ref.h"

namespace hg {

class HealthBar;

class HitFeedback : public Component {
 public:
  /// Seconds a flash takes to fade.
  static constexpr float kFlashSeconds = 0.18f;

  /// Full health of `maxHealth` (> 0; others leave the bar hidden): the bar
  /// hides and any flash ends.
  void Reset(float maxHealth);
  /// A hit leaving `healthLeft`: the bar shows its share of the full health
  /// and the models flash.
  void Hit(float healthLeft);
  /// True while a flash is fading.
  bool Flashing() const { return flashLeft_ > 0; }

  void VisitFields(FieldVisitor& v) override;
  void OnDisable() override;

 private:
  /// Fades the flash frame by frame, then ends it; runs only while a flash
  /// is on, so a crowd of unhurt units costs nothing from frame to frame.
  Routine Fade();
  void ApplyFlash(float strength);
  void EndFlash();

  Vec3 flashColour_{0.9f, 0.85f, 0.75f};
  float maxHealth_ = 0;
  float flashLeft_ = 0;
  struct Lit {
    Ref<MeshRenderer> renderer;
    Vec3 glow;  // as authored, restored after the flash
  };
  std::vector<Lit> flashed_;
  RoutineHandle fade_;
};

}  // namespace hg
