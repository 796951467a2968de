#pragma once
// A floating reward marker ("+" and the amount): before its first frame it
// rises by yOffset while its image and text fade out over animationTime.
// It never removes itself; whoever spawns it sets the text and destroys it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "scenery/ColouredRef.h"

namespace hg {

class PlusOneCoin : public Component {
 public:
  /// Starts the rise (default ease) and both alpha fades (linear), once.
  void Start() override;
  void VisitFields(FieldVisitor& v) override;

  TextLabel* Text() const { return text.Get(); }

 private:
  ColouredRef coinImage;
  Ref<TextLabel> text;
  float animationTime = 1;
  float yOffset = 1;
};

}  // namespace hg
