#include "platform/render/UiHitMap.h"

namespace hg {

void UiHitMap::BeginFrame() { building_.clear(); }

void UiHitMap::AddSurface(UiRect r) { building_.push_back({r, {}}); }

void UiHitMap::AddButton(UiRect r, UiButton& button) { building_.push_back({r, Ref<UiButton>(button)}); }

// The swap leaves the older frame in building_, so BeginFrame must clear it before new rectangles
// are added.
void UiHitMap::EndFrame() { shown_.swap(building_); }

void UiHitMap::CancelPress() {
  if (UiButton* b = pressed_.Get(); b && b->Holdable()) b->Release();
  pressed_ = nullptr;
}

UiButton* UiHitMap::ButtonAt(Vec2 p) const {
  // Later entries were drawn on top, so they win.
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (it->rect.Contains(p)) return it->button.Get();  // a surface on top hides buttons below
  }
  return nullptr;
}

bool UiHitMap::Press(Vec2 p) {
  pressed_ = nullptr;
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (it->rect.Contains(p)) {
      pressed_ = it->button;
      // A button that acts while held acts as the finger comes down.
      if (UiButton* b = pressed_.Get(); b && b->Holdable()) b->Press();
      return true;
    }
  }
  return false;
}

UiButton* UiHitMap::Release(Vec2 p) {
  UiButton* pressed = pressed_.Get();
  pressed_ = nullptr;
  if (!pressed) return nullptr;
  if (pressed->Holdable()) {
    pressed->Release();
    return nullptr;
  }
  return ButtonAt(p) == pressed ? pressed : nullptr;
}

const UiRect* UiHitMap::RectOf(const UiButton& button) const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (it->button.Get() == &button) return &it->rect;
  }
  return nullptr;
}

}  // namespace hg
