/*
 * Formats numbers through snprintf into stack buffers; %g keeps six significant digits, so
 * 0.1234567 prints as 0.123457.
 */
#include "platform/physics/Describe.h"

#include <cstdio>

namespace hg {

std::string Describe(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

std::string Describe(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", f);
  return buf;
}

}  // namespace hg
