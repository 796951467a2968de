#pragma once
// The village's one list of house kinds: every house the scene holds, built
// or not, in the order the houses were made (the houses that stand from the
// start, such as the main house, then each site's building in the order the
// sites were served). A kind is a house's Id; a building added in content
// alone (a site, its template and its tuning record) is on the list with
// nothing else to change. Hosts, bots and reports read houses here rather
// than naming them.
#include <string>
#include <string_view>
#include <vector>

namespace hg {

class BasicHouse;
class Scene;

struct HouseKind {
  /// The Id of the house's tuning record ("TowersHouse"), the key of its save.
  std::string id;
  /// The Id in lower case with words split by '_' ("towers_house"), for tables.
  std::string column;
  /// The Id in lower case with words split by spaces ("towers house"), for people.
  std::string label;
};

class HouseKinds {
 public:
  /// Every house of `scene` with a model, hidden ones too, in creation order;
  /// a second house of an Id already listed is left out.
  static std::vector<BasicHouse*> Houses(const Scene& scene);
  /// The kinds of Houses(scene), in the same order.
  static std::vector<HouseKind> Of(const Scene& scene);
  /// The kind named `id` (column and label made from it).
  static HouseKind Named(std::string_view id);
  /// The house of `scene` whose Id, column or label is `name`, or nullptr.
  static BasicHouse* Find(const Scene& scene, std::string_view name);
};

}  // namespace hg
