#pragma once
// Which stage model (skin) a building or a unit shows for a level. Buildings
// and units agree from level 1 to 10: a new stage every two levels. A
// building beyond that shows its fifth and last stage; a unit goes on to a
// new stage every two levels up to level 20 and keeps its tenth after that.
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {

class AnimDriver;

class SkinLevels {
 public:
  /// Number of stages the building rule is written for.
  static constexpr int kStages = 5;
  /// Number of stages the unit rule is written for.
  static constexpr int kUnitStages = 10;

  /// Building stage for `level`: 1-2 -> 0, 3-4 -> 1, 5-6 -> 2, 7-8 -> 3, any other -> 4.
  static int BuildingIndex(int level);
  /// Unit stage for `level`: (level - 1) / 2 from 1 to 20 (1-2 -> 0, ...,
  /// 19-20 -> 9), 9 above 20, 0 below 1.
  static int UnitIndex(int level);

  /// Shows `skins[BuildingIndex(level)]` and hides every other entry. A list
  /// shorter than the stage count shows its last entry; an empty list does
  /// nothing. Returns the entry shown, or nullptr.
  static SceneObject* ShowBuildingSkin(const std::vector<Ref<SceneObject>>& skins, int level);
  /// The unit rule: with fewer than two entries nothing changes and false is
  /// returned. Otherwise hides every entry, shows `skins[UnitIndex(level)]`
  /// (the last entry when the list is shorter) and sets `anim` to the first
  /// AnimDriver on the shown entry or below it (absent when it has none).
  static bool ShowUnitSkin(const std::vector<Ref<SceneObject>>& skins, int level, Ref<AnimDriver>& anim);
};

}  // namespace hg
