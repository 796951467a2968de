#include "scenery/HitFeedback.h"

#include <algorithm>

#include "platform/scene/HealthBar.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void HitFeedback::VisitFields(FieldVisitor& v) { v.Field("flashColour", flashColour_); }

void HitFeedback::Reset(float maxHealth) {
  maxHealth_ = maxHealth > 0 ? maxHealth : 0;
  if (auto* bar = Object().GetComponent<HealthBar>()) bar->SetFraction(1);
  EndFlash();
}

void HitFeedback::Hit(float healthLeft) {
  if (auto* bar = Object().GetComponent<HealthBar>(); bar && maxHealth_ > 0) bar->SetFraction(healthLeft / maxHealth_);
  // Nothing shows a hidden unit's flash, and nothing would fade it.
  if (!Object().ActiveInHierarchy()) return;
  if (flashed_.empty()) {
    // Only the skin shown now: the others stay as they are.
    for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>()) flashed_.push_back({Ref<MeshRenderer>(*r), r->Glow()});
  }
  flashLeft_ = kFlashSeconds;
  ApplyFlash(1);
  if (!fade_.Running()) fade_ = StartRoutine(Fade());
}

void HitFeedback::OnDisable() {
  // Its fade ends with the object's activity: the models take their own glow
  // back rather than keep the flash's.
  EndFlash();
}

Routine HitFeedback::Fade() {
  for (;;) {
    co_await NextFrame();
    flashLeft_ -= DeltaTime();
    if (flashLeft_ <= 0) {
      EndFlash();
      co_return;
    }
    ApplyFlash(flashLeft_ / kFlashSeconds);
  }
}

void HitFeedback::ApplyFlash(float strength) {
  for (const Lit& l : flashed_) {
    if (MeshRenderer* r = l.renderer.Get()) r->SetGlow(l.glow + flashColour_ * strength);
  }
}

void HitFeedback::EndFlash() {
  for (const Lit& l : flashed_) {
    if (MeshRenderer* r = l.renderer.Get()) r->SetGlow(l.glow);
  }
  flashed_.clear();
  flashLeft_ = 0;
}

}  // namespace hg
