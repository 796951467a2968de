/*
 * Sums the straight legs between neighbouring corners; fewer than two give 0.
 */
#include "platform/nav/NavPath.h"

namespace hg {

float NavPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < Corners.size(); ++i) total += Vec3::Distance(Corners[i - 1], Corners[i]);
  return total;
}

}  // namespace hg
