/*
 * Paints arranged interface elements into an ImGui draw list and, in the same pass, adds the
 * rectangles that take presses to the hit map. The caller paints world backdrops first, then the
 * elements, then the overlay; the screen groups' backdrops are slipped in by the elements pass
 * itself. Since later shapes cover earlier ones and later hit rectangles win, changing the paint
 * order also changes what a press reaches. Positions come from the arrangement, while colours and
 * button state are read from the scene components at paint time.
 */
#include "platform/render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiPanel.h"
#include "platform/render/UiHitMap.h"

namespace hg {
namespace {

ImU32 ToU32(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, std::clamp(a, 0.f, 1.f)));
}

ImVec2 Im(Vec2 v) { return {v.x, v.y}; }

}  // namespace

UiPainter::UiPainter(ImDrawList* dl, const UiLayout& layout, UiHitMap& hits, FontFor fontFor,
                     std::optional<Vec2> hover)
    : dl_(dl), layout_(layout), hits_(hits), fontFor_(std::move(fontFor)), hover_(hover), s_(layout.SizeScale()) {}

void UiPainter::WorldBackdrops(const UiArranger::Arrangement& arranged) { Backdrops(arranged, true); }

// Called once for each value of `world`, so every backdrop is painted in exactly one of the two
// passes. Only the screen pass adds an outline and a hit surface.
void UiPainter::Backdrops(const UiArranger::Arrangement& arranged, bool world) {
  for (const UiArranger::Backdrop& b : arranged.backdrops) {
    if (b.world != world) continue;
    // World groups are labels over buildings: a light backdrop that does
    // not take taps meant for the building below.
    ImVec2 lo = Im(b.rect.min), hi = Im(b.rect.Max());
    dl_->AddRectFilled(lo, hi, world ? ToU32(0.08f, 0.07f, 0.06f, 0.45f) : ToU32(0.1f, 0.09f, 0.08f, 0.92f),
                       (world ? 6 : 12) * s_);
    if (!world) {
      dl_->AddRect(lo, hi, ToU32(1, 0.85f, 0.5f, 0.45f), 12 * s_, 0, 2 * s_);
      hits_.AddSurface(b.rect);
    }
  }
}

// Paints in list order and puts the screen backdrops in just before the first screen item. For two
// world labels followed by two buttons the order is label, label, backdrops, button, button. This
// needs world items to come first in the list; one placed later would be painted over the screen
// backdrops.
void UiPainter::Elements(const std::vector<UiItem>& items, const UiArranger::Arrangement& arranged) {
  bool screenBackdropsDrawn = false;
  for (size_t i = 0; i < items.size(); ++i) {
    const UiItem& item = items[i];
    if (!screenBackdropsDrawn && !item.world) {
      Backdrops(arranged, false);
      screenBackdropsDrawn = true;
    }
    if (item.kind == UiItem::Kind::Panel) {
      Panel(item, arranged.boxes[i]);
    } else if (item.kind == UiItem::Kind::Button) {
      Button(item, arranged.boxes[i]);
    } else {
      Label(item, arranged.boxes[i]);
    }
  }
  // With no screen item in the list the loop never reached the backdrops, so they are painted here
  // and still take presses.
  if (!screenBackdropsDrawn) Backdrops(arranged, false);
}

void UiPainter::Panel(const UiItem& item, const UiArranger::Box& box) {
  Colour c = static_cast<const UiPanel*>(item.source)->GetColour();
  ImVec2 lo = Im(box.rect.min), hi = Im(box.rect.Max());
  dl_->AddRectFilled(lo, hi, ToU32(c.r, c.g, c.b, c.a), 10 * s_);
  // The outline's opacity follows the panel's own, so a faded panel does not keep a bright rim;
  // the hit surface is added whatever the opacity.
  dl_->AddRect(lo, hi, ToU32(1, 0.9f, 0.7f, 0.35f * c.a), 10 * s_, 0, 1.5f * s_);
  hits_.AddSurface(box.rect);
}

void UiPainter::Button(const UiItem& item, const UiArranger::Box& box) {
  auto* b = static_cast<UiButton*>(item.source);
  const float px = box.textPixels;
  ImFont* font = fontFor_(px);
  ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, item.text.c_str());
  // Stays true while the press is held, even when the pointer has slid off the button.
  bool pressed = hits_.PressedButton() == b;
  bool hover = hover_ && box.rect.Contains(*hover_);
  ImU32 fill, text;
  if (!b->Interactable()) {
    fill = ToU32(0.38f, 0.37f, 0.36f, 0.9f);
    text = ToU32(0.7f, 0.7f, 0.7f, 1);
  } else if (const auto& own = b->Fill()) {
    // A button with a colour of its own keeps it; pressed darker, hovered lighter.
    const float k = pressed ? 0.75f : hover ? 1.15f : 1.f;
    // The cap at 1 matters when hovering: a channel of 0.9 times 1.15 would be 1.035.
    fill = ToU32(std::min(1.f, own->r * k), std::min(1.f, own->g * k), std::min(1.f, own->b * k), 1);
    text = ToU32(1, 1, 1, 1);
  } else if (pressed) {
    fill = ToU32(0.72f, 0.42f, 0.12f, 1);
    text = ToU32(1, 1, 1, 1);
  } else {
    fill = hover ? ToU32(1.f, 0.7f, 0.3f, 1) : ToU32(0.93f, 0.58f, 0.2f, 1);
    text = ToU32(1, 1, 1, 1);
  }
  ImVec2 lo = Im(box.rect.min), hi = Im(box.rect.Max());
  // The shadow is painted first and reaches 3 units below the button, outside the rectangle
  // recorded for presses.
  dl_->AddRectFilled(ImVec2(lo.x, lo.y + 3 * s_), ImVec2(hi.x, hi.y + 3 * s_), ToU32(0, 0, 0, 0.35f), 8 * s_);
  dl_->AddRectFilled(lo, hi, fill, 8 * s_);
  dl_->AddText(font, px, ImVec2(std::round(box.at.x - ts.x * 0.5f), std::round(box.at.y - ts.y * 0.5f)), text,
               item.text.c_str());
  // A button that is not interactable is recorded too, so it still takes the press instead of
  // letting it through to what lies below.
  hits_.AddButton(box.rect, *b);
}

// Adds nothing to the hit map, so a press on a label goes to whatever surface or button is under
// it, or past the interface.
void UiPainter::Label(const UiItem& item, const UiArranger::Box& box) {
  if (!item.shown) return;
  Colour c = static_cast<const TextLabel*>(item.source)->GetColour();
  const float px = box.textPixels;
  ImFont* font = fontFor_(px);
  ImVec2 lo = Im(box.rect.min);
  // A soft drop shadow keeps text readable over a bright sky or grass.
  float sh = std::max(1.f, 1.5f * s_ * item.textScale);
  dl_->AddText(font, px, ImVec2(lo.x + sh, lo.y + sh), ToU32(0, 0, 0, 0.6f * c.a), item.text.c_str());
  dl_->AddText(font, px, lo, ToU32(c.r, c.g, c.b, c.a), item.text.c_str());
  if (box.bar && item.countdown) {
    // The track holds the time in all, the green the share still to go.
    const UiRect& bar = *box.bar;
    const float round = bar.size.y * 0.5f, left = item.countdown->ShareLeft();
    dl_->AddRectFilled(Im(bar.min), Im(bar.Max()), ToU32(0, 0, 0, 0.55f * c.a), round);
    if (left > 0) {
      // The fill shrinks towards the left end: a 120-pixel track with 0.25 left is filled for 30
      // pixels.
      dl_->AddRectFilled(Im(bar.min), ImVec2(bar.min.x + bar.size.x * left, bar.Max().y),
                         ToU32(0.35f, 0.85f, 0.35f, c.a), round);
    }
  }
}

// Must run between ImGui::NewFrame and ImGui::Render, as it uses that frame's foreground list,
// which is drawn over the background list holding the rest. It records no hit rectangle.
void UiPainter::Overlay(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // Bottom-left, clear of the HUD's counters at the top.
  float px = 16 * s_, line = px * 1.2f, w = 0;
  ImFont* font = fontFor_(px);
  for (const std::string& l : lines) w = std::max(w, font->CalcTextSizeA(px, FLT_MAX, 0, l.c_str()).x);
  float h = static_cast<float>(lines.size()) * line;
  // Stacks upwards from the bottom: three lines at s_ = 1 are 57.6 pixels high, so on a 720-pixel
  // screen the first starts at 652.4.
  float y = layout_.Screen().y - h - 10 * s_;
  ImDrawList* fg = ImGui::GetForegroundDrawList();
  fg->AddRectFilled(ImVec2(4 * s_, y - 6 * s_), ImVec2(w + 16 * s_, y + h + 4 * s_), ToU32(0, 0, 0, 0.6f), 4 * s_);
  for (const std::string& l : lines) {
    fg->AddText(font, px, ImVec2(10 * s_, y), ToU32(0.9f, 1, 0.9f, 1), l.c_str());
    y += line;
  }
}

}  // namespace hg
