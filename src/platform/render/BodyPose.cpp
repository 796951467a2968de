/*
 * Computes unit poses from a trigger name and the seconds since it began, keeping no state between
 * calls. Of turns the time into a place in a loop and derives the body and limb values from it;
 * Blend mixes two such poses, and SwingOf picks one limb's angle by name.
 */
#include "platform/render/BodyPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hg {
namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// The share of the current loop that has passed, in [0, 1): 1.3 s at a period of 0.5 gives 0.6.
// fmod keeps the sign, so a negative time is moved up by one loop.
float Cycle(float seconds, float period) {
  float c = std::fmod(seconds, period) / period;
  return c < 0 ? c + 1 : c;
}

float Smooth(float x) {
  x = std::clamp(x, 0.f, 1.f);
  return x * x * (3 - 2 * x);
}

// A tool swing: a slow raise over the first `raise` of the cycle, a fast
// blow until `strike`, then a short rest at the bottom.
float Swing(float c, float raise, float strike, float top, float bottom) {
  // The cycle starts and ends at bottom, so the loop closes without a jump.
  if (c < raise) return bottom + (top - bottom) * Smooth(c / raise);
  if (c < strike) return top + (bottom - top) * Smooth((c - raise) / (strike - raise));
  return bottom;
}
}  // namespace

BodyPose BodyPose::Of(std::string_view trigger, float seconds) {
  BodyPose p;
  if (trigger == "Run") {
    float s = std::sin(kTwoPi * Cycle(seconds, 0.5f));
    // The absolute value makes two bobs in each cycle, one for each step.
    p.offset.y = 0.07f * std::fabs(s);
    p.lean = 7;
    p.legR = 35 * s;
    p.legL = -35 * s;
    p.armR = -30 * s;
    p.armL = 30 * s;
  } else if (trigger == "Cut") {
    float c = Cycle(seconds, 0.9f);
    p.armR = Swing(c, 0.55f, 0.72f, 150, 25);
    p.armL = p.armR * 0.8f;
    p.lean = c >= 0.55f && c < 0.85f ? 12 : 3;
  } else if (trigger == "Attack") {
    float c = Cycle(seconds, 0.6f);
    p.armR = Swing(c, 0.5f, 0.7f, 120, -5);
    p.armL = 20;
    p.offset.z = c >= 0.5f && c < 0.8f ? 0.15f : 0;
    p.lean = c >= 0.5f && c < 0.8f ? 10 : 2;
  } else if (trigger == "Put") {
    // Runs from 0 to 1 and back: halfway, at 0.7 s, the lean is 40 degrees and the arms are at 70.
    float bend = 0.5f - 0.5f * std::cos(kTwoPi * Cycle(seconds, 1.4f));
    p.lean = 40 * bend;
    p.armR = p.armL = 25 + 45 * bend;
  } else {
    float s = std::sin(kTwoPi * Cycle(seconds, 3.f));
    p.stretch = 1 + 0.015f * s;
    p.armR = p.armL = 3 * s;
  }
  return p;
}

BodyPose BodyPose::Blend(const BodyPose& a, const BodyPose& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  BodyPose p;
  p.offset = Vec3::Lerp(a.offset, b.offset, t);
  p.lean = mix(a.lean, b.lean);
  p.stretch = mix(a.stretch, b.stretch);
  p.armR = mix(a.armR, b.armR);
  p.armL = mix(a.armL, b.armL);
  p.legR = mix(a.legR, b.legR);
  p.legL = mix(a.legL, b.legL);
  return p;
}

float BodyPose::SwingOf(std::string_view group) const {
  if (group == "armR") return armR;
  if (group == "armL") return armL;
  if (group == "legR") return legR;
  if (group == "legL") return legL;
  return 0;
}

}  // namespace hg
