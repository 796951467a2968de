#pragma once
// The upgrade panel's view of the next level: while the panel of the
// building on this object is open, each listed label shows its figure as
// it is now and as the next level makes it ("4 → 6"); the building time
// shows how long the upgrade takes ("12 s") and the cost what it costs.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"

namespace hg {

class NextLevelPreview : public Component {
 public:
  /// The text a label shows for `figure` (a name of BasicHouseModel::Figures)
  /// at `now` going to `next`.
  static std::string Text(const std::string& figure, int now, int next);

  void VisitFields(FieldVisitor& v) override;
  /// Checks that every figure has its label (a mismatch is reported).
  void Start() override;
  /// Writes the labels while the panel is open.
  void Update() override;

 private:
  std::vector<std::string> figures_;
  std::vector<Ref<TextLabel>> texts_;
  bool warned_ = false;
};

}  // namespace hg
