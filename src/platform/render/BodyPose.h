#pragma once
// The procedural body animations of units: how far the body bobs, leans
// and breathes and how far each limb swings at a moment of an animation.
#include <string_view>

#include "platform/scene/Math.h"

namespace hg {

struct BodyPose {
  /// Model-space offset of the whole body (bobbing, lunging), world units.
  Vec3 offset;
  /// Forward lean of the whole body about its feet, degrees.
  float lean = 0;
  /// Vertical stretch of the whole body (breathing), 1 = none.
  float stretch = 1;
  /// Limb swings about the shoulder or hip, degrees; positive raises the
  /// limb forward (an arm at 90 points straight ahead).
  float armR = 0, armL = 0, legR = 0, legL = 0;

  /// The pose of `trigger` ("Run", "Cut", "Put", "Attack", anything else:
  /// idle) `seconds` after it began; every animation loops.
  static BodyPose Of(std::string_view trigger, float seconds);
  /// Linear mix: `t` 0 gives `a`, 1 gives `b` (clamped).
  static BodyPose Blend(const BodyPose& a, const BodyPose& b, float t);
  /// The swing of the limb group called `group` ("armR", "armL", "legR", "legL"); 0 for others.
  float SwingOf(std::string_view group) const;
};

}  // namespace hg
