#pragma once
// The stage models of a building: one visible at a time, chosen by level.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {

class ChangeSkinComponent : public Component {
 public:
  /// Hides every skin, then shows the one for `level` (1-2 -> 0, 3-4 -> 1,
  /// 5-6 -> 2, 7-8 -> 3, any other -> 4). A list of fewer than five shows its
  /// last entry in place of a missing stage; an empty list does nothing.
  void ShowSkinAtLevel(int level);
  /// The authored stage models, index 0 the lowest.
  const std::vector<Ref<SceneObject>>& Skins() const { return skins; }
  /// Replaces the stage models (objects built in code rather than authored).
  void SetSkins(std::vector<Ref<SceneObject>> models) { skins = std::move(models); }

  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<Ref<SceneObject>> skins;
};

}  // namespace hg
