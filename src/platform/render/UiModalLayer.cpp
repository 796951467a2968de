/*
 * Lays out and paints the open modal in a single pass each time it is called, keeping nothing
 * between calls. The page's active children are sorted into rows, the rows are measured in dp for
 * a column width, and the panel is sized from those heights before anything in it is drawn. Rows
 * then go down one or two columns, each with its own vertical cursor. Surfaces and buttons enter
 * the hit map in the order they are painted, the veil first, and the optional dump is filled
 * alongside.
 */
#include "platform/render/UiModalLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiModal.h"
#include "platform/render/UiHitMap.h"
#include "platform/render/UiLayout.h"

namespace hg {
namespace {

// Sizes in dp.
// A full-screen page for a thumb: its controls are half as tall again as
// the smallest a finger can hit (UiLayout::kMinTapSize).
constexpr float kPad = 24, kGap = 12, kColumnGap = 24;
constexpr float kControl = 72;
constexpr float kMinText = UiLayout::kMinBodyText, kButtonText = 26, kTitleFrom = 30;
constexpr float kMaxColumn = 560;

ImU32 Rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// One line of the page, pointing at components that the scene owns. Title and Text use only the
// label, Button only the first button, Pair both buttons, and Stepper both buttons and the label.
// The height stays 0 until Draw measures the row.
struct Row {
  enum class Kind { Title, Text, Button, Stepper, Pair } kind;
  TextLabel* label = nullptr;
  UiButton* button = nullptr;  // the button, or the stepper's "−"
  UiButton* up = nullptr;      // the stepper's "+", the pair's second
  float height = 0;            // dp
};

// Gives at most one row per active child, in child order. The kind comes from the active parts
// directly beneath the child, and the child's own components are looked at only when no part holds
// a button. A child with neither a button nor a label of its own gives no row.
std::vector<Row> RowsOf(const SceneObject& page) {
  std::vector<Row> rows;
  for (SceneObject* c : page.Node().Children()) {
    if (!c->ActiveSelf()) continue;
    std::vector<UiButton*> buttons;
    TextLabel* inner = nullptr;
    for (SceneObject* part : c->Node().Children()) {
      if (!part->ActiveSelf()) continue;
      if (auto* b = part->GetComponent<UiButton>()) buttons.push_back(b);
      if (auto* l = part->GetComponent<TextLabel>(); l && !inner) inner = l;
    }
    // The first and last buttons become the two ends of the row, and a label among the parts is
    // what makes it a stepper rather than a pair.
    if (buttons.size() >= 2) {
      rows.push_back({inner ? Row::Kind::Stepper : Row::Kind::Pair, inner, buttons.front(), buttons.back()});
    } else if (buttons.size() == 1) {
      // The label stays null here, since a lone button draws its own caption.
      rows.push_back({Row::Kind::Button, nullptr, buttons.front()});
    } else if (auto* b = c->GetComponent<UiButton>()) {
      rows.push_back({Row::Kind::Button, nullptr, b});
    } else if (auto* l = c->GetComponent<TextLabel>()) {
      rows.push_back({l->FontSize() >= kTitleFrom ? Row::Kind::Title : Row::Kind::Text, l});
    }
  }
  return rows;
}

// The minimum applies before scaling: a font size of 10 counts as 14, which is 28 pixels at a dp
// of 2.
float TextPixels(const TextLabel& l, float dp) { return std::max(kMinText, l.FontSize()) * dp; }

}  // namespace

float UiModalLayer::DpOf(const UiLayout& layout) {
  // A smaller interface never takes the menu's controls below what a finger needs.
  return layout.DpScale() * std::max(layout.UiScale(), UiLayout::kMinTapSize / kControl);
}

void UiModalLayer::Draw(Scene& scene, const UiLayout& layout, const Vec2* hover, UiHitMap& hits, ImDrawList* dl,
                        const std::function<ImFont*(float)>& fontFor, std::vector<UiLayer::Placed>* placed) {
  UiModal* modal = UiModal::OpenIn(scene);
  if (!modal) return;
  // What the layout dump lists: the page's panel, its buttons and its text.
  auto record = [&](const SceneObject& o, const char* kind, UiRect rect) -> UiLayer::Placed* {
    if (!placed) return nullptr;
    UiLayer::Placed p;
    p.path = UiLayer::PathOf(o);
    p.kind = kind;
    p.group = UiLayer::PathOf(modal->Object());
    p.rect = rect;
    placed->push_back(std::move(p));
    // This points into the vector, so it is good only until the next push_back; callers fill in
    // their extra fields straight away.
    return &placed->back();
  };
  // The first active child is the page shown; later active ones are ignored.
  const SceneObject* page = nullptr;
  for (SceneObject* c : modal->Object().Node().Children()) {
    if (c->ActiveSelf()) {
      page = c;
      break;
    }
  }
  const Vec2 screen = layout.Screen();
  // The veil: the village stays in view, dimmed, and takes no touch.
  dl->AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), Rgba(0.02f, 0.02f, 0.04f, 0.55f));
  // Registered before the page is checked, so a modal with no active page still covers the screen.
  hits.AddSurface({{0, 0}, screen});
  if (!page) return;

  const float dp = DpOf(layout);
  // The page keeps clear of a notch and the system's bars.
  const UiRect safe = layout.SafeArea();
  const float availW = safe.size.x / dp - 2 * kPad, availH = safe.size.y / dp - 2 * kPad;
  std::vector<Row> rows = RowsOf(*page);

  // Stores each row's height and returns their sum, with a gap after every row including the last.
  // Text wraps to the column, so this must run again whenever columnW changes or the stored
  // heights go stale.
  auto measure = [&](float columnW) {
    float total = 0;
    for (Row& r : rows) {
      if (r.kind == Row::Kind::Button || r.kind == Row::Kind::Stepper || r.kind == Row::Kind::Pair) {
        r.height = kControl;
      } else {
        float px = TextPixels(*r.label, dp);
        ImVec2 ts = fontFor(px)->CalcTextSizeA(px, FLT_MAX, (columnW - 2 * kPad) * dp, r.label->Text().c_str());
        r.height = ts.y / dp + (r.kind == Row::Kind::Title ? 10 : 2);
      }
      total += r.height + kGap;
    }
    return total;
  };
  float columnW = std::min(availW, kMaxColumn);
  float total = measure(columnW);
  // Only a title in the very first row spans the panel; later ones flow in the columns like other
  // rows.
  size_t titleRows = !rows.empty() && rows.front().kind == Row::Kind::Title ? 1 : 0;
  int columns = 1;
  size_t split = rows.size();
  if (total + 2 * kPad > availH && !layout.Portrait()) {
    // Landscape and too tall: the rows below the title flow into two columns.
    columns = 2;
    columnW = std::min((availW - kColumnGap) / 2, kMaxColumn);
    total = measure(columnW);
    float titleH = titleRows ? rows.front().height + kGap : 0;
    // Rows fill the left column until it holds at least half the height, and the row that crosses
    // the middle stays on the left. Five buttons take 84 dp each with their gap, 420 in all; the
    // running sum passes 210 at the third, so three go left and two right.
    float half = (total - titleH) / 2, run = 0;
    split = rows.size();
    for (size_t i = titleRows; i < rows.size(); ++i) {
      run += rows[i].height + kGap;
      if (run >= half) {
        split = i + 1;
        break;
      }
    }
  }
  // Taken again from the stored heights, as the narrower columns may have wrapped the title onto
  // more lines.
  float titleH = titleRows ? rows.front().height + kGap : 0;
  float colH[2] = {0, 0};
  for (size_t i = titleRows; i < rows.size(); ++i) colH[i < split ? 0 : 1] += rows[i].height + kGap;
  float panelW = columnW * static_cast<float>(columns) + kColumnGap * static_cast<float>(columns - 1);
  // Each column's sum ends with a gap that nothing follows, so one gap comes off the taller
  // column.
  float panelH = titleH + std::max(colH[0], colH[1]) - kGap + 2 * kPad;
  float left = std::round(safe.min.x + (safe.size.x - panelW * dp) * 0.5f);
  // A panel taller than the safe area starts at its top edge instead of above it, which keeps the
  // title in view.
  float top = std::round(safe.min.y + std::max(0.f, (safe.size.y - panelH * dp) * 0.5f));
  dl->AddRectFilled(ImVec2(left, top), ImVec2(left + panelW * dp, top + panelH * dp), Rgba(0.1f, 0.09f, 0.08f, 0.96f),
                    14 * dp);
  dl->AddRect(ImVec2(left, top), ImVec2(left + panelW * dp, top + panelH * dp), Rgba(1, 0.85f, 0.5f, 0.5f), 14 * dp,
              0, 1.5f * dp);
  record(*page, "panel", {{left, top}, {panelW * dp, panelH * dp}});

  // Paints one button and registers the same rounded rectangle for presses. The disabled colour
  // takes precedence over pressed, and pressed over hover. A disabled button is registered too.
  auto drawButton = [&](UiButton& b, float x, float y, float w, float h) {
    UiRect rect{{std::round(x), std::round(y)}, {std::round(w), std::round(h)}};
    bool pressed = hits.PressedButton() == &b;
    bool over = hover && rect.Contains(*hover);
    ImU32 fill = !b.Interactable() ? Rgba(0.38f, 0.37f, 0.36f, 0.9f)
                 : pressed         ? Rgba(0.72f, 0.42f, 0.12f, 1)
                 : over            ? Rgba(1.f, 0.7f, 0.3f, 1)
                                   : Rgba(0.93f, 0.58f, 0.2f, 1);
    ImVec2 lo(rect.min.x, rect.min.y), hi(rect.min.x + rect.size.x, rect.min.y + rect.size.y);
    dl->AddRectFilled(ImVec2(lo.x, lo.y + 3 * dp), ImVec2(hi.x, hi.y + 3 * dp), Rgba(0, 0, 0, 0.35f), 10 * dp);
    dl->AddRectFilled(lo, hi, fill, 10 * dp);
    const std::string& caption = b.Caption().empty() ? b.Object().Name() : b.Caption();
    float px = kButtonText * dp;
    ImVec2 ts = fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, caption.c_str());
    // A long caption in a narrow button shrinks to fit, down to the smallest text.
    const float room = rect.size.x - 2 * kGap * dp;
    if (ts.x > room && ts.x > 0) {
      // Width is taken as proportional to text size: a 260-pixel caption at 26 pixels with room
      // for 200 drops to 20. It is then measured again, because fontFor may give another face for
      // the new size.
      px = std::max(kMinText * dp, px * room / ts.x);
      ts = fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, caption.c_str());
    }
    ImFont* font = fontFor(px);
    dl->AddText(font, px, ImVec2(std::round(lo.x + (rect.size.x - ts.x) * 0.5f), std::round(lo.y + (rect.size.y - ts.y) * 0.5f)),
                Rgba(1, 1, 1, 1), caption.c_str());
    hits.AddButton(rect, b);
    if (auto* p = record(b.Object(), "button", rect)) p->interactable = b.Interactable();
  };
  // The width serves both as the wrapping limit and as the span to centre in. Centring moves the
  // wrapped block as a whole, not its separate lines.
  auto drawText = [&](const TextLabel& l, float x, float y, float w, bool centre) {
    float px = TextPixels(l, dp);
    ImFont* font = fontFor(px);
    Colour c = l.GetColour();
    ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, w, l.Text().c_str());
    float at = centre ? std::round(x + (w - ts.x) * 0.5f) : std::round(x);
    dl->AddText(font, px, ImVec2(at, std::round(y)), Rgba(c.r, c.g, c.b, c.a), l.Text().c_str(), nullptr, w);
    if (auto* p = record(l.Object(), "label", {{at, std::round(y)}, {ts.x, ts.y}})) {
      p->text = l.Text();
      // Divided by DpScale() and not by dp, so the recorded size still includes the UI scale.
      p->textDp = px / layout.DpScale();
    }
  };

  float y0 = top + kPad * dp;
  if (titleRows) {
    drawText(*rows.front().label, left + kPad * dp, y0, (panelW - 2 * kPad) * dp, true);
    y0 += titleH * dp;
  }
  float y[2] = {y0, y0};
  for (size_t i = titleRows; i < rows.size(); ++i) {
    int col = i < split ? 0 : 1;
    float x = left + (kPad + static_cast<float>(col) * (columnW + kColumnGap)) * dp;
    float w = (columnW - 2 * kPad) * dp;
    const Row& r = rows[i];
    switch (r.kind) {
      case Row::Kind::Title:
      case Row::Kind::Text:
        drawText(*r.label, x, y[col], w, r.kind == Row::Kind::Title);
        break;
      case Row::Kind::Button:
        drawButton(*r.button, x, y[col], w, kControl * dp);
        break;
      case Row::Kind::Pair: {
        // The gap comes off before halving: in a full 560 dp column the inner width is 512, and
        // each button gets (512 - 12) / 2 = 250 dp.
        float half = (w - kGap * dp) * 0.5f;
        drawButton(*r.button, x, y[col], half, kControl * dp);
        drawButton(*r.up, x + half + kGap * dp, y[col], half, kControl * dp);
        break;
      }
      case Row::Kind::Stepper: {
        float bw = kControl * 1.1f * dp;
        drawButton(*r.button, x, y[col], bw, kControl * dp);
        drawButton(*r.up, x + w - bw, y[col], bw, kControl * dp);
        if (r.label) {
          float px = TextPixels(*r.label, dp);
          // Measures the height of a single line, so that a one-line value sits level with the
          // middle of its buttons.
          float ty = y[col] + (kControl * dp - fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, "Ag").y) * 0.5f;
          drawText(*r.label, x + bw, ty, w - 2 * bw, true);
        }
        break;
      }
    }
    // Advances by the measured height, the same figure the panel was sized from, so rows and panel
    // agree.
    y[col] += (r.height + kGap) * dp;
  }
}

}  // namespace hg
