#pragma once
// Tuning of trees, shared by every tree that references it.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class TreeData : public TuningAsset {
 public:
  /// Effect copied where a tree is cut (lives 2 s); may be absent.
  TemplateRef DestroyEffect;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
