#pragma once
// Tuning of one construction site: the building raised on it, the wood it
// costs, how long construction takes and the effect shown meanwhile.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class HouseSpawnPointData : public TuningAsset {
 public:
  /// The building raised on the site; its root carries one kind of BasicHouse.
  TemplateRef HouseTemplate;
  /// Wood paid when construction starts.
  int WoodCost = 10;
  /// Seconds construction takes.
  int BuildingTime = 10;
  /// Effect shown on the site during construction; may be empty.
  TemplateRef BuildingEffect;

  /// HouseTemplate, WoodCost, BuildingTime, BuildingEffect, in this order.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
