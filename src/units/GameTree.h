#pragma once
// One tree of the forest. Citizens reserve it by clearing IsAvailable, cut it
// (its model hides) and it grows back 20 to 30 seconds later. The tree's own
// object stays active throughout, so its routines keep running while cut.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"
#include "units/TreeData.h"

namespace hg {

class GameTree : public Component {
 public:
  /// The tuning record (authored).
  TuningRef<::hg::TreeData> TreeData;
  /// True while the tree stands and no citizen has reserved it. Citizens
  /// clear it to reserve and set it to release; only regrowth sets it otherwise.
  bool IsAvailable = true;

  /// Shows the cut effect (if any), hides the model, vibrates briefly and
  /// starts the regrowth. Leaves IsAvailable alone (the cutter reserved it).
  void CutDownTree();

  /// The child holding the visible model (authored); nullptr when missing.
  SceneObject* Visual() const { return visual.Get(); }
  void SetVisual(SceneObject* v) { visual.Set(v); }

  void VisitFields(FieldVisitor& v) override;
  /// Appends the tree to the registry's Trees list.
  void Awake() override;
  /// Removes the tree from the list, if the registry is still there.
  void OnDestroy() override;

 private:
  Routine SpawnWithDelay();
  Routine SpawnAnimation();

  Ref<SceneObject> visual;
};

}  // namespace hg
