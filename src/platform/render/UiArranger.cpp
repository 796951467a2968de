#include "platform/render/UiArranger.h"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

using Kind = UiItem::Kind;

// Padding of a screen group's backdrop around its elements, of a world
// group's, and the room a screen group keeps from the edges of the safe
// area, in dp.
constexpr float kScreenPad = 22, kWorldPad = 8, kScreenMargin = 8;

// The extent of one group's elements as last measured.
struct Extent {
  const SceneObject* group;
  Vec2 lo, hi;
  int count = 0;
  bool hasPanel = false, world = false;
};

class Pass {
 public:
  Pass(const std::vector<UiItem>& items, const UiLayout& layout, const UiArranger::MeasureText& measure)
      : items_(items),
        layout_(layout),
        measure_(measure),
        s_(layout.SizeScale()),
        minBody_(layout.Dp(UiLayout::kMinBodyText)),
        minWorld_(layout.Dp(UiLayout::kMinWorldText)),
        minTap_(layout.Dp(UiLayout::kMinTapSize)) {}

  UiArranger::Arrangement Run() {
    out_.boxes.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
      out_.boxes[i].at = items_[i].at;
      Measure(i);
    }
    Gather();
    if (Fit()) Gather();
    for (const Extent& g : extents_) {
      if (g.hasPanel || g.count < 2) continue;
      const float pad = (g.world ? kWorldPad : kScreenPad) * s_;
      out_.backdrops.push_back({g.group, {g.lo - Vec2{pad, pad}, g.hi - g.lo + Vec2{2 * pad, 2 * pad}}, g.world});
    }
    for (size_t i = 0; i < items_.size(); ++i) PlaceBar(i);
    return std::move(out_);
  }

 private:
  // Pixel size of a label's text: its font size scaled, never below the
  // readable minimum for the screen or for the world.
  float LabelPixels(const UiItem& e, float es) const {
    if (e.world) return std::max(e.fontSize * es * e.textScale, minWorld_);
    return std::max(e.fontSize * es, minBody_);
  }

  void Measure(size_t i) {
    const UiItem& e = items_[i];
    UiArranger::Box& b = out_.boxes[i];
    const float es = s_ * b.fit;
    Vec2 size;
    if (e.kind == Kind::Panel) {
      size = e.panelSize * es;
    } else if (e.kind == Kind::Button) {
      b.textPixels = std::max(UiArranger::kButtonFont * es, minBody_);
      Vec2 ts = measure_(b.textPixels, e.text);
      size = {std::max({ts.x + 28 * es, 96 * es, minTap_}), std::max(ts.y + 14 * es, minTap_)};
    } else {
      b.textPixels = LabelPixels(e, es);
      size = measure_(b.textPixels, e.text);
      // A caption ends at its position and a value starts there, so a
      // column of them lines up whatever their lengths.
      if (e.align == TextLabel::Align::Left) {
        b.rect = {{std::round(b.at.x), std::round(b.at.y - size.y * 0.5f)}, size};
        return;
      }
      if (e.align == TextLabel::Align::Right) {
        b.rect = {{std::round(b.at.x - size.x), std::round(b.at.y - size.y * 0.5f)}, size};
        return;
      }
    }
    b.rect = {{std::round(b.at.x - size.x * 0.5f), std::round(b.at.y - size.y * 0.5f)}, size};
  }

  // Interface groups without a panel of their own (the labels and buttons
  // under one container) get a backdrop around them, so an open panel reads
  // as one and takes the presses that land on it.
  void Gather() {
    extents_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
      const UiItem& e = items_[i];
      const UiRect& r = out_.boxes[i].rect;
      if (!e.grouped) continue;
      auto it = std::find_if(extents_.begin(), extents_.end(), [&](const Extent& g) { return g.group == e.group; });
      if (it == extents_.end()) {
        extents_.push_back({e.group, r.min, r.Max(), 0, false, e.world});
        it = extents_.end() - 1;
      }
      it->lo = {std::min(it->lo.x, r.min.x), std::min(it->lo.y, r.min.y)};
      it->hi = {std::max(it->hi.x, r.Max().x), std::max(it->hi.y, r.Max().y)};
      ++it->count;
      it->hasPanel |= e.kind == Kind::Panel;
    }
  }

  // A screen group too big for the screen (a phone held upright, a large
  // UI scale) shrinks about its centre, and every screen group is moved
  // wholly into the safe area. Text and buttons do not shrink below their
  // minimums, so a group shrunk once can still be too big: it shrinks again,
  // a few times at most. True when anything moved.
  bool Fit() {
    constexpr int kShrinks = 4;
    bool moved = false;
    for (const Extent& g : extents_) {
      if (g.world || g.count < 2) continue;
      const float pad = g.hasPanel ? 0 : kScreenPad * s_;
      for (int pass = 0; pass < kShrinks; ++pass) {
        const UiRect box = BoxOf(g.group, pad);
        const float f = layout_.FitScale(box.size, kScreenMargin);
        if (f >= 1) break;
        Move(g.group, box.Centre(), f, {});
        moved = true;
      }
      const UiRect box = BoxOf(g.group, pad);
      const Vec2 shift = layout_.KeepInside(box, kScreenMargin).min - box.min;
      if (shift == Vec2{}) continue;
      Move(g.group, box.Centre(), 1, shift);
      moved = true;
    }
    return moved;
  }

  // The padded extent of `group`'s elements as now measured.
  UiRect BoxOf(const SceneObject* group, float pad) const {
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].group != group) continue;
      const UiRect& r = out_.boxes[i].rect;
      lo = first ? r.min : Vec2{std::min(lo.x, r.min.x), std::min(lo.y, r.min.y)};
      hi = first ? r.Max() : Vec2{std::max(hi.x, r.Max().x), std::max(hi.y, r.Max().y)};
      first = false;
    }
    return {lo - Vec2{pad, pad}, hi - lo + Vec2{2 * pad, 2 * pad}};
  }

  // Shrinks `group`'s elements by `f` about `centre`, moves them by `shift`
  // and measures them again.
  void Move(const SceneObject* group, Vec2 centre, float f, Vec2 shift) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].group != group) continue;
      UiArranger::Box& b = out_.boxes[i];
      b.fit *= f;
      b.at = centre + (b.at - centre) * f + shift;
      Measure(i);
    }
  }

  // A countdown's bar sits under its text, at least a short bar wide.
  void PlaceBar(size_t i) {
    const UiItem& e = items_[i];
    if (e.kind != Kind::Label || !e.shown || !e.countdown) return;
    UiArranger::Box& b = out_.boxes[i];
    const float w = std::max(b.rect.size.x, 120 * s_ * e.textScale), h = 8 * s_ * e.textScale;
    b.bar = UiRect{{b.rect.Centre().x - w * 0.5f, b.rect.Max().y + 3 * s_}, {w, h}};
  }

  const std::vector<UiItem>& items_;
  const UiLayout& layout_;
  const UiArranger::MeasureText& measure_;
  const float s_, minBody_, minWorld_, minTap_;
  std::vector<Extent> extents_;
  UiArranger::Arrangement out_;
};

}  // namespace

UiArranger::Arrangement UiArranger::Arrange(const std::vector<UiItem>& items, const UiLayout& layout,
                                            const MeasureText& measure) {
  return Pass(items, layout, measure).Run();
}

}  // namespace hg
