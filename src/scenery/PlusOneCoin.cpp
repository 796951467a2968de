/*
 * Starts a marker's rise and fades together as tweens, skipping an unset image or label.
 */
#include "scenery/PlusOneCoin.h"

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace hg {

void PlusOneCoin::VisitFields(FieldVisitor& v) {
  v.Field("coinImage", coinImage);
  v.Field("text", text);
  v.Field("animationTime", animationTime);
  v.Field("yOffset", yOffset);
}

void PlusOneCoin::Start() {
  TweenSystem& tweens = TweenSystem::Of(GetScene());
  // The target is an absolute height: from y 2 with yOffset 1 it is 3.
  tweens.MoveYTo(Object(), Node().Position().y + yOffset, animationTime);
  if (IColoured* image = coinImage.Get()) tweens.Play(Tween::FadeAlpha(*image, 0, animationTime, Ease::Linear));
  if (TextLabel* label = text.Get()) tweens.FadeAlpha(*label, 0, animationTime, Ease::Linear);
}

}  // namespace hg
