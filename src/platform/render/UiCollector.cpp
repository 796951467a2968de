#include "platform/render/UiCollector.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiAnchor.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiModal.h"
#include "platform/scene/UiPanel.h"

namespace hg {
namespace {

bool IsUiComponent(const Component& c) {
  return dynamic_cast<const TextLabel*>(&c) || dynamic_cast<const UiButton*>(&c) || dynamic_cast<const UiPanel*>(&c);
}

bool IsWorldAnchor(const SceneObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* p = dynamic_cast<UiPanel*>(c.get()); p && p->WorldSpace()) return true;
    if (auto* l = dynamic_cast<TextLabel*>(c.get()); l && l->WorldSpace()) return true;
  }
  return false;
}

// The outermost world-space anchor above (or at) `o`: a panel in the world
// carries its labels and buttons along, wherever they sit below it.
const SceneObject* AnchorOf(const SceneObject& o) {
  const SceneObject* anchor = nullptr;
  for (const SceneObject* p = &o; p; p = p->Node().Parent()) {
    if (IsWorldAnchor(*p)) anchor = p;
  }
  return anchor;
}

// An object that does something in the world (a building, a manager) rather
// than only holding interface elements.
bool IsWorldObject(const SceneObject& o) {
  for (const auto& c : o.Components()) {
    if (!IsUiComponent(*c)) return true;
  }
  return false;
}

// The anchor a screen-space element is placed from: the nearest UiAnchor
// on it or above it, below the world object the interface belongs to.
const UiAnchor* PinOf(const SceneObject& o) {
  for (const SceneObject* a = &o; a && (a == &o || !IsWorldObject(*a)); a = a->Node().Parent()) {
    if (auto* pin = a->GetComponent<UiAnchor>()) return pin;
  }
  return nullptr;
}

// A screen-space element's dp from its anchor (or the screen centre): its
// own offset plus those of the interface containers above it, up to the
// anchor, or up to the world object the interface belongs to (whose place
// in the world does not move it).
Vec2 ScreenOffsetOf(const SceneObject& o, const UiAnchor* pin) {
  Vec3 p = o.Node().LocalPosition();
  if (pin && &pin->Object() == &o) return {p.x, p.y};
  for (const SceneObject* a = o.Node().Parent(); a && !IsWorldObject(*a); a = a->Node().Parent()) {
    p += a->Node().LocalPosition();
    if (pin && &pin->Object() == a) break;
  }
  return {p.x, p.y};
}

// What each kind shows, copied so the layout need not read the scene.
void Describe(UiItem& item, UiPanel& p) {
  item.kind = UiItem::Kind::Panel;
  item.panelSize = p.Size();
}

void Describe(UiItem& item, UiButton& b) {
  item.kind = UiItem::Kind::Button;
  item.text = b.Caption().empty() ? b.Object().Name() : b.Caption();
}

void Describe(UiItem& item, TextLabel& l) {
  item.kind = UiItem::Kind::Label;
  item.text = l.Text();
  item.fontSize = l.FontSize();
  item.align = l.GetAlign();
  item.shown = !l.Text().empty() && l.GetColour().a > 0.003f;
  item.countdown = l.GetCountdown();
}

struct Found {
  UiItem item;
  const SceneObject* anchor;  // the world anchor, for grouping in the sort
};

}  // namespace

std::vector<UiItem> UiCollector::Collect(Scene& scene, const UiLayout& layout,
                                         const std::optional<ViewProjection>& view, float nearClip) {
  std::vector<Found> found;
  const UiModal* modal = UiModal::OpenIn(scene);
  auto add = [&](auto* c) {
    const SceneObject& o = c->Object();
    if (UiModal::Covers(modal, o)) return;  // the modal layer draws its own
    Found f{{}, AnchorOf(o)};
    UiItem& item = f.item;
    Describe(item, *c);
    item.source = c;
    item.group = o.Node().Parent();
    item.grouped = item.group && item.group->Node().Parent();
    if (!f.anchor) {
      const UiAnchor* pin = PinOf(o);
      item.edge = pin ? pin->Edge() : "";
      item.origin = layout.Anchored(pin ? pin->Point() : Vec2{0, 0}, {0, 0});
      item.at = layout.Anchored(pin ? pin->Point() : Vec2{0, 0}, ScreenOffsetOf(o, pin));
    } else {
      if (!view) return;
      auto a = layout.WorldSpace(*view, f.anchor->Node().Position(), nearClip);
      if (!a) return;
      Vec3 local = f.anchor->Node().InverseTransformPoint(o.Node().Position());
      item.world = true;
      item.origin = *a;
      item.at = *a + layout.Offset({local.x, local.y});
      item.depth = view->WorldToScreen(f.anchor->Node().Position()).z;
      // World labels are sized for the usual view of the village; nearer
      // ones grow and farther ones shrink, within limits, so they stay in
      // proportion to the buildings they name.
      item.textScale = UiLayout::WorldTextScale(item.depth);
    }
    found.push_back(std::move(f));
  };
  for (UiPanel* p : scene.FindAll<UiPanel>()) add(p);
  for (UiButton* b : scene.FindAll<UiButton>()) add(b);
  for (TextLabel* l : scene.FindAll<TextLabel>()) add(l);
  // Far world panels first, nearer ones over them, the screen's own
  // interface on top; inside one anchor: backdrops, buttons, then text.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.item.depth != b.item.depth) return a.item.depth > b.item.depth;
    if (a.anchor != b.anchor) return a.anchor < b.anchor;
    return a.item.kind < b.item.kind;
  });
  std::vector<UiItem> items;
  items.reserve(found.size());
  for (Found& f : found) items.push_back(std::move(f.item));
  return items;
}

}  // namespace hg
