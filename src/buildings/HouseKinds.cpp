/*
 * Walks the scene's objects to collect one house per Id and derives the spellings a house can be
 * asked for by. Of and Find both go through Houses, so they share its order and its skipping of
 * repeats, and nothing is cached between calls.
 */
#include "buildings/HouseKinds.h"

#include <cctype>
#include <set>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

/// "TowersHouse" -> "towers" + sep + "house"; an upper-case letter after a
/// lower-case one or a digit starts a word.
std::string SplitWords(std::string_view id, char sep) {
  std::string out;
  for (size_t i = 0; i < id.size(); ++i) {
    const auto ch = static_cast<unsigned char>(id[i]);
    const auto before = i ? static_cast<unsigned char>(id[i - 1]) : 0;
    // Only a lower-case letter or digit before a capital splits, so a run of capitals stays
    // together: "ABCHouse" gives "abchouse".
    if (std::isupper(ch) && i > 0 && (std::islower(before) || std::isdigit(before))) out += sep;
    out += static_cast<char>(std::tolower(ch));
  }
  return out;
}

}  // namespace

std::vector<BasicHouse*> HouseKinds::Houses(const Scene& scene) {
  std::vector<BasicHouse*> houses;
  std::set<std::string, std::less<>> seen;
  for (SceneObject* object : scene.Objects()) {
    BasicHouse* house = object->GetComponent<BasicHouse>();
    // The model test comes before the insert, so a house still without a model does not use up an
    // Id.
    if (!house || !house->Model() || !seen.insert(house->Model()->Id()).second) continue;
    houses.push_back(house);
  }
  return houses;
}

std::vector<HouseKind> HouseKinds::Of(const Scene& scene) {
  std::vector<HouseKind> kinds;
  for (const BasicHouse* house : Houses(scene)) kinds.push_back(Named(house->Model()->Id()));
  return kinds;
}

HouseKind HouseKinds::Named(std::string_view id) {
  return {std::string(id), SplitWords(id, '_'), SplitWords(id, ' ')};
}

BasicHouse* HouseKinds::Find(const Scene& scene, std::string_view name) {
  for (BasicHouse* house : Houses(scene)) {
    const HouseKind kind = Named(house->Model()->Id());
    if (name == kind.id || name == kind.column || name == kind.label) return house;
  }
  return nullptr;
}

}  // namespace hg
