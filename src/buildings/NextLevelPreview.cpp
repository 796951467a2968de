/*
 * Fills the labels of a building's upgrade panel from the figures its model reports. Start just
 * reports content mistakes; Update does the work each frame once the panel is open and the model
 * has data. A label belongs to the figure name at the same position in the other list, and that
 * name is looked up in the model's figures.
 */
#include "buildings/NextLevelPreview.h"

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void NextLevelPreview::VisitFields(FieldVisitor& v) {
  v.Field("figures", figures_);
  v.Field("texts", texts_);
}

std::string NextLevelPreview::Text(const std::string& figure, int now, int next) {
  // Time and cost describe the upgrade itself, so next is ignored for both.
  if (figure == "BuildingTime") return std::to_string(now) + " s";
  if (figure == "UpgradingCost") return std::to_string(now);
  if (now == next) return std::to_string(now);
  return std::to_string(now) + " \u2192 " + std::to_string(next);
}

void NextLevelPreview::Start() {
  if (figures_.size() != texts_.size()) {
    Log::Warning("NextLevelPreview on " + Object().Name() + ": " + std::to_string(figures_.size()) +
                 " figures but " + std::to_string(texts_.size()) + " texts; the extra ones are left out");
  }
  if (!Object().GetComponent<BasicHouse>()) {
    Log::Warning("NextLevelPreview on " + Object().Name() + " needs a building on the same object; it shows nothing");
  }
}

void NextLevelPreview::Update() {
  auto* house = Object().GetComponent<BasicHouse>();
  if (!house || !house->UpgradePanelShown() || !house->Model() || !house->Model()->HasData()) return;
  const auto figures = house->Model()->Figures();
  // Stopping at the shorter list keeps a mismatch reported by Start from reading past either end.
  for (size_t i = 0; i < figures_.size() && i < texts_.size(); ++i) {
    TextLabel* label = texts_[i].Get();
    if (!label) continue;
    bool found = false;
    for (const BasicHouseModel::Figure& f : figures) {
      if (f.name != figures_[i]) continue;
      label->SetText(Text(f.name, f.now, f.next));
      found = true;
      break;
    }
    // One flag serves the whole component: without it the warning would repeat every frame, and
    // with it a second missing name goes unreported.
    if (!found && !warned_) {
      Log::Warning("NextLevelPreview on " + Object().Name() + ": this building has no figure " + figures_[i]);
      warned_ = true;
    }
  }
}

}  // namespace hg
