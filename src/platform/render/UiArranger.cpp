#include "platform/render/UiArranger.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/scene/SceneObject.h"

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
    FitRootLayer();
    SpreadWorldGroups();
    LiftOffBoards();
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

  // The screen's own layer (the HUD: elements straight under a root
  // object) is authored for UI scale 1; at a large one on a narrow screen
  // its counters would run into each other. Then the whole layer shrinks,
  // each element towards its anchor, in small steps until nothing of it
  // overlaps (text and buttons keep their minimums). At a small UI scale a
  // button's minimum size can reach past the edge it is anchored near: what
  // lies off the safe area then moves in.
  void FitRootLayer() {
    constexpr float kStep = 0.95f, kSmallest = 0.3f;
    std::vector<size_t> layer;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i].grouped && !items_[i].world) layer.push_back(i);
    }
    for (float f = kStep; RootLayerOverlaps(layer) && f >= kSmallest; f *= kStep) {
      for (size_t i : layer) {
        UiArranger::Box& b = out_.boxes[i];
        b.fit = f;
        b.at = items_[i].origin + (items_[i].at - items_[i].origin) * f;
        Measure(i);
      }
    }
    for (size_t i : layer) {
      UiArranger::Box& b = out_.boxes[i];
      const Vec2 shift = layout_.KeepInside(b.rect, 0).min - b.rect.min;
      if (shift == Vec2{}) continue;
      b.at = b.at + shift;
      Measure(i);
    }
    // What the layer holds along each edge is kept clear of screen groups.
    UiInsets band{};
    const UiRect screen{{0, 0}, layout_.Screen()};
    bool any = false;
    for (size_t i : layer) {
      if (!Drawn(i)) continue;
      const UiRect& r = out_.boxes[i].rect;
      const std::string& edge = items_[i].edge;
      if (edge == "top") band.top = std::max(band.top, r.Max().y);
      else if (edge == "bottom") band.bottom = std::max(band.bottom, screen.Max().y - r.min.y);
      else if (edge == "left") band.left = std::max(band.left, r.Max().x);
      else if (edge == "right") band.right = std::max(band.right, screen.Max().x - r.min.x);
      else continue;
      any = true;
      hud_.push_back(i);
    }
    if (!any) return;
    const UiRect safe = layout_.SafeArea();
    band = {std::max(band.top, safe.min.y), std::max(band.right, screen.Max().x - safe.Max().x),
            std::max(band.bottom, screen.Max().y - safe.Max().y), std::max(band.left, safe.min.x)};
    clearOfHud_.emplace(layout_.Screen(), layout_.UiScale(), layout_.DpScale(), band);
  }

  // A board over a building places its lines a fraction of a metre apart,
  // so from far away they come closer on screen than their text, which
  // stops shrinking at the readable minimum, is high: the title would run
  // into the cost under it. Then the board's lines move apart vertically,
  // about their middle, in small steps until none overlaps another.
  void SpreadWorldGroups() {
    constexpr float kStep = 1.1f, kWidest = 8;
    std::vector<const SceneObject*> seen;
    for (size_t i = 0; i < items_.size(); ++i) {
      const SceneObject* group = items_[i].group;
      if (!items_[i].world || !items_[i].grouped || std::find(seen.begin(), seen.end(), group) != seen.end()) continue;
      seen.push_back(group);
      std::vector<size_t> lines;
      float lo = 0, hi = 0;
      for (size_t j = i; j < items_.size(); ++j) {
        if (items_[j].group != group || !items_[j].world || !Drawn(j)) continue;
        const float y = items_[j].at.y;
        lo = lines.empty() ? y : std::min(lo, y);
        hi = lines.empty() ? y : std::max(hi, y);
        lines.push_back(j);
      }
      const float middle = (lo + hi) * 0.5f;
      for (float f = kStep; f <= kWidest && LinesOverlap(lines); f *= kStep) {
        for (size_t j : lines) {
          UiArranger::Box& b = out_.boxes[j];
          b.at.y = middle + (items_[j].at.y - middle) * f;
          Measure(j);
        }
      }
    }
  }

  // A label of a building's own (the badge saying it can be built or
  // upgraded) stands a little above the building's board, so in the near
  // half of the view, where the board's text is large, it lands on the
  // board's title. There it moves up until it is clear of the board's lines.
  void LiftOffBoards() {
    const float gap = (kWorldPad + 2) * s_;  // clear of the board's backdrop too
    for (size_t i = 0; i < items_.size(); ++i) {
      const UiItem& e = items_[i];
      if (!e.world || e.kind != Kind::Label || !e.group || !Drawn(i)) continue;
      UiArranger::Box& b = out_.boxes[i];
      // Each move ends above a line it met, so a label meets each line once at most.
      for (size_t moves = 0, j = 0; j < items_.size() && moves <= items_.size(); ++j) {
        const UiItem& line = items_[j];
        if (!line.world || !line.grouped || !line.group || line.group->Node().Parent() != e.group || !Drawn(j)) continue;
        const UiRect& r = out_.boxes[j].rect;
        if (!b.rect.Overlaps(r)) continue;
        b.at.y -= b.rect.Max().y - r.min.y + gap;
        Measure(i);
        ++moves;
        j = static_cast<size_t>(-1);  // look at every line again from where it is now
      }
    }
  }

  bool LinesOverlap(const std::vector<size_t>& lines) const {
    for (size_t a = 0; a < lines.size(); ++a) {
      for (size_t b = a + 1; b < lines.size(); ++b) {
        if (out_.boxes[lines[a]].rect.Overlaps(out_.boxes[lines[b]].rect)) return true;
      }
    }
    return false;
  }

  // An element that is painted: a label without text or colour is not.
  bool Drawn(size_t i) const { return items_[i].kind != Kind::Label || items_[i].shown; }

  bool RootLayerOverlaps(const std::vector<size_t>& layer) const {
    for (size_t a = 0; a < layer.size(); ++a) {
      const size_t i = layer[a];
      if (!Drawn(i) || items_[i].kind == Kind::Panel) continue;
      for (size_t b = a + 1; b < layer.size(); ++b) {
        const size_t j = layer[b];
        if (!Drawn(j) || items_[j].kind == Kind::Panel) continue;
        if (out_.boxes[i].rect.Overlaps(out_.boxes[j].rect)) return true;
      }
    }
    return false;
  }

  // A screen group too big for the screen (a phone held upright, a large
  // UI scale) shrinks about its centre, and every screen group is moved
  // wholly into the safe area; one that then covers the HUD is fitted
  // again into the room the HUD leaves. True when anything moved.
  bool Fit() {
    bool moved = false;
    for (const Extent& g : extents_) {
      if (g.world || g.count < 2) continue;
      const float pad = g.hasPanel ? 0 : kScreenPad * s_;
      moved |= FitInto(g.group, pad, layout_);
      if (clearOfHud_ && CoversHud(BoxOf(g.group, pad))) moved |= FitInto(g.group, pad, *clearOfHud_);
    }
    return moved;
  }

  // Text and buttons do not shrink below their minimums, so a group shrunk
  // once can still be too big: it shrinks again, a few times at most.
  bool FitInto(const SceneObject* group, float pad, const UiLayout& area) {
    constexpr int kShrinks = 4;
    bool moved = false;
    for (int pass = 0; pass < kShrinks; ++pass) {
      const UiRect box = BoxOf(group, pad);
      const float f = area.FitScale(box.size, kScreenMargin);
      if (f >= 1) break;
      Move(group, box.Centre(), f, {});
      moved = true;
    }
    const UiRect box = BoxOf(group, pad);
    const Vec2 shift = area.KeepInside(box, kScreenMargin).min - box.min;
    if (shift == Vec2{}) return moved;
    Move(group, box.Centre(), 1, shift);
    return true;
  }

  bool CoversHud(const UiRect& box) const {
    for (size_t i : hud_) {
      if (box.Overlaps(out_.boxes[i].rect)) return true;
    }
    return false;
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
  std::vector<size_t> hud_;                // the screen's own elements on an edge
  std::optional<UiLayout> clearOfHud_;     // the safe area less the HUD's bands
  UiArranger::Arrangement out_;
};

}  // namespace

UiArranger::Arrangement UiArranger::Arrange(const std::vector<UiItem>& items, const UiLayout& layout,
                                            const MeasureText& measure) {
  return Pass(items, layout, measure).Run();
}

}  // namespace hg
