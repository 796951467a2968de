#pragma once
// The menu's help and credits, as content: each entry is one line (or short
// paragraph) of a page.
#include <string>
#include <vector>

#include "platform/scene/TuningAsset.h"

namespace hg {

class MenuTexts : public TuningAsset {
 public:
  std::vector<std::string> HelpDayNight;
  std::vector<std::string> HelpBuildings;
  std::vector<std::string> HelpControls;
  /// The libraries the game is built with and their licences.
  std::vector<std::string> Credits;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
