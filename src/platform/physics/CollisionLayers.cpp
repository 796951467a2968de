/*
 * Hands out layer bits from one shared list of names, where a name's index is its bit number and
 * names are only ever appended, so a bit keeps its meaning.
 */
#include "platform/physics/CollisionLayers.h"

#include <algorithm>

#include "platform/scene/Log.h"

namespace hg {
namespace {
// Shared by every scene, like the volumes' creation order; one thread.
std::vector<std::string>& Names() {
  static std::vector<std::string> names{std::string(CollisionLayers::kDefault)};
  return names;
}
}  // namespace

LayerMask CollisionLayers::Bit(std::string_view name) {
  std::vector<std::string>& names = Names();
  auto it = std::find(names.begin(), names.end(), name);
  // "Default" is at index 0 and gives 1; the next new name gives 2, then 4.
  if (it != names.end()) return LayerMask{1} << (it - names.begin());
  if (names.size() >= 64) {
    static bool warned = false;
    if (!warned) Log::Warning("Collision layer '" + std::string(name) + "': all 64 layers are named; it sees and is seen by nothing");
    warned = true;
    return 0;
  }
  names.emplace_back(name);
  return LayerMask{1} << (names.size() - 1);
}

LayerMask CollisionLayers::Mask(const std::vector<std::string>& names) {
  if (names.empty()) return kEveryLayer;
  LayerMask mask = 0;
  // Repeated names set the same bit again.
  for (const std::string& n : names) mask |= Bit(n);
  return mask;
}

}  // namespace hg
