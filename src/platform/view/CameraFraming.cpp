/*
 * Checks a list of framing stops and turns it, for one screen aspect, into a pitch and two
 * factors. At does not check the list again, so it must have passed Valid first: positive,
 * strictly rising aspects keep the logarithms defined and their divisor above zero.
 */
#include "platform/view/CameraFraming.h"

#include <cmath>
#include <string>

namespace hg {
namespace {
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

void FramingStop::VisitFields(FieldVisitor& v) {
  v.Field("aspect", aspect);
  v.Field("pitch", pitch);
  v.Field("fieldOfView", fieldOfView);
  v.Field("distance", distance);
}

bool Framing::Valid(const std::vector<FramingStop>& stops, std::string* problem) {
  // Ends at the first stop that fails, so the problem names a single field, such as
  // framing[1].aspect when the first two stops share an aspect.
  for (size_t i = 0; i < stops.size(); ++i) {
    const FramingStop& s = stops[i];
    const std::string at = "framing[" + std::to_string(i) + "]";
    std::string why;
    if (!(std::isfinite(s.aspect) && s.aspect > 0)) why = at + ".aspect must be above 0";
    else if (!(std::isfinite(s.pitch) && s.pitch > 0 && s.pitch <= 90)) why = at + ".pitch must be in (0, 90]";
    else if (!Within(s.fieldOfView, 0.25f, 2)) why = at + ".fieldOfView must be in [0.25, 2]";
    else if (!Within(s.distance, 0.25f, 4)) why = at + ".distance must be in [0.25, 4]";
    else if (i > 0 && !(s.aspect > stops[i - 1].aspect)) why = at + ".aspect must be above the stop before it";
    if (!why.empty()) {
      if (problem) *problem = why;
      return false;
    }
  }
  return true;
}

Framing Framing::At(const std::vector<FramingStop>& stops, float aspect) {
  Framing f;
  if (stops.empty() || !(aspect > 0) || !std::isfinite(aspect)) return f;
  auto take = [&f](const FramingStop& s) {
    f.pitch = s.pitch;
    f.fieldOfViewFactor = s.fieldOfView;
    f.distanceFactor = s.distance;
    return f;
  };
  if (aspect <= stops.front().aspect) return take(stops.front());
  if (aspect >= stops.back().aspect) return take(stops.back());
  // The returns above leave the aspect strictly between the first and last stops, so the search
  // ends by the last index.
  size_t i = 1;
  while (stops[i].aspect < aspect) ++i;
  if (stops[i].aspect == aspect) return take(stops[i]);
  const FramingStop &a = stops[i - 1], &b = stops[i];
  // By the logarithm, so 9:16 sits as far from square as 16:9 does.
  const float t = std::log(aspect / a.aspect) / std::log(b.aspect / a.aspect);
  // With stops at aspects 0.5 and 2, a square screen gives t = log 2 / log 4 = 0.5, so pitches 60
  // and 50 blend to 55.
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  f.pitch = mix(a.pitch, b.pitch);
  f.fieldOfViewFactor = mix(a.fieldOfView, b.fieldOfView);
  f.distanceFactor = mix(a.distance, b.distance);
  return f;
}

}  // namespace hg
