/*
 * Update compares the light the rig wants with the one it last aimed for, starts a timed blend
 * from the last drawn light when they differ, and returns this frame's mix, which it keeps as the
 * start of a later blend.
 */
#include "platform/render/LightBlend.h"

#include <algorithm>

namespace hg {
namespace {

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

bool Same(const SceneLighting& a, const SceneLighting& b) {
  constexpr float kEps = 1e-4f;
  auto near = [](Vec3 x, Vec3 y) { return (x - y).Length() < kEps; };
  return a.hasSun == b.hasSun && near(a.direction, b.direction) && near(a.colour, b.colour) &&
         near(a.ambient, b.ambient) && near(a.sky, b.sky);
}

}  // namespace

SceneLighting LightBlend::Update(const SceneLighting& target, double now) {
  if (!started_) {
    started_ = true;
    target_ = drawn_ = target;
    return drawn_;
  }
  if (!Same(target, target_)) {
    // Starting from the drawn light, not the old target, keeps a change in mid-blend from jumping.
    from_ = drawn_;
    target_ = target;
    since_ = now;
    blending_ = true;
  }
  if (!blending_) return drawn_ = target;
  float t = static_cast<float>(std::clamp((now - since_) / kSeconds, 0.0, 1.0));
  // A quarter of the way in, t = 0.25 becomes 0.0625 * 2.5 = 0.156.
  t = t * t * (3 - 2 * t);  // eases in and out: no visible corner at either end
  SceneLighting l;
  // A light without a sun blends as if its sun were dark, from where the other shone.
  Vec3 fromColour = from_.hasSun ? from_.colour : Vec3{}, toColour = target_.hasSun ? target_.colour : Vec3{};
  Vec3 fromDir = from_.hasSun ? from_.direction : target_.direction;
  Vec3 toDir = target_.hasSun ? target_.direction : from_.direction;
  l.colour = Mix(fromColour, toColour, t);
  Vec3 d = Mix(fromDir, toDir, t);
  // Opposite directions cancel out halfway, and a zero vector cannot be normalised, so the new
  // direction is used.
  l.direction = d.Length() > 1e-4f ? d.Normalized() : toDir;
  l.ambient = Mix(from_.ambient, target_.ambient, t);
  l.sky = Mix(from_.sky, target_.sky, t);
  l.hasSun = from_.hasSun || target_.hasSun;
  if (t >= 1) {
    blending_ = false;
    l = target_;
  }
  return drawn_ = l;
}

}  // namespace hg
