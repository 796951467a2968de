#pragma once
// Named collision layers. Every volume sits on one layer and has a mask of
// the layers it sees; two volumes meet only when each sees the other's layer,
// and queries can be limited to some layers. Names are the content's own
// ("Warrior", "Enemy", ...): each new name gets the next bit, up to 64.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hg {

/// A set of layers, one bit each.
using LayerMask = std::uint64_t;
inline constexpr LayerMask kEveryLayer = ~LayerMask{0};

class CollisionLayers {
 public:
  /// The layer volumes sit on unless their content names another.
  static constexpr std::string_view kDefault = "Default";
  /// The bit of layer `name` (named for the first time: the next free bit).
  /// 0, with a warning once, when all 64 bits are taken.
  static LayerMask Bit(std::string_view name);
  /// The layers named in `names`; an empty list means every layer.
  static LayerMask Mask(const std::vector<std::string>& names);
};

}  // namespace hg
