#include "platform/render/UiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiAnchor.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiModal.h"
#include "platform/scene/UiPanel.h"
#include "platform/render/GlWindow.h"
#include "platform/render/UiHealthBars.h"
#include "platform/render/UiHitMap.h"
#include "platform/render/UiModalLayer.h"

namespace hg {
namespace {

// Latin text plus the symbols the HUD and hints use: suns and moons,
// arrows, triangles and circles, pointing hands, the minus sign.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x206F, 0x2190, 0x21FF, 0x2212, 0x2212,
                                0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};
constexpr float kSmallFont = 22, kLargeFont = 46;
constexpr float kButtonFont = 20;

ImU32 ToU32(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, std::clamp(a, 0.f, 1.f)));
}

enum class Kind { Panel = 0, Button = 1, Label = 2 };

struct Element {
  Kind kind;
  Component* component;
  const SceneObject* anchor;  // world-space anchor, or nullptr for the screen
  const SceneObject* group;   // the object holding it, for implicit backdrops
  const UiAnchor* pin;        // screen anchor, or nullptr for the centre
  Vec2 at;                    // draw position of the element's centre
  float depth;                // distance of the anchor from the camera; -1 on the screen
  float textScale;            // world labels shrink with distance
  size_t order;               // creation order, for stable ties
  float fit = 1;              // shrink of its group to fit the screen
  UiRect rect;                // filled by the layout pass
};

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

// World labels are sized for the usual view of the village; nearer ones
// grow and farther ones shrink, within limits, so they stay in proportion
// to the buildings they name.
using UiHealthBars::kWorldTextDepth;
using UiHealthBars::kMinWorldTextScale;
using UiHealthBars::kMaxWorldTextScale;
// Padding of a screen panel's backdrop around its elements, and the room a
// panel keeps from the edges of the safe area, in dp.
constexpr float kScreenPad = 22, kScreenMargin = 8;

// Pixel size of a label's text: its font size scaled, never below the
// readable minimum for the screen or for the world.
float TextPixels(const TextLabel& l, const Element& e, float scale, float minBody, float minWorld) {
  if (e.anchor) return std::max(l.FontSize() * scale * e.textScale, minWorld);
  return std::max(l.FontSize() * scale, minBody);
}

}  // namespace

Result<std::unique_ptr<UiLayer>> UiLayer::Create(GlWindow& window, const std::string& fontPath) {
  std::unique_ptr<UiLayer> ui(new UiLayer());
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface is persisted
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context())) {
    ImGui::DestroyContext();
    return Fail("cannot start the interface on the window");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return Fail("cannot start the interface's OpenGL drawing");
  }
  ui->initialised_ = true;
  ui->fontPath_ = fontPath;
  if (!std::filesystem::exists(fontPath)) {
    Log::Warning("Interface: no font at " + fontPath + "; using the built-in font (install fonts-dejavu-core)");
    ui->fontPath_.clear();
  }
  return ui;
}

UiLayer::~UiLayer() {
  if (!initialised_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

std::string UiLayer::PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const SceneObject* a = o.Node().Parent(); a; a = a->Node().Parent()) path = a->Name() + "/" + path;
  return path;
}

void UiLayer::BuildFonts(float scale) {
  ImGuiIO& io = ImGui::GetIO();
  if (fontScale_ > 0) ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts->Clear();
  if (fontPath_.empty()) {
    small_ = large_ = io.Fonts->AddFontDefault();
  } else {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    small_ = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), std::round(kSmallFont * scale), &cfg, kGlyphRanges);
    large_ = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), std::round(kLargeFont * scale), &cfg, kGlyphRanges);
    if (!small_ || !large_) small_ = large_ = io.Fonts->AddFontDefault();
  }
  ImGui_ImplOpenGL3_CreateFontsTexture();
  fontScale_ = scale;
}

ImFont* UiLayer::FontFor(float pixels) const {
  // Shrinking a glyph stays crisp; growing it blurs, so take the larger
  // face once the small one would have to grow much.
  return pixels <= small_->FontSize * 1.2f ? small_ : large_;
}

void UiLayer::Draw(Scene& scene, const Frame& frame, UiHitMap& hits) {
  const UiLayout& layout = *frame.layout;
  const float s = layout.SizeScale();
  // Fonts are rasterised near the size they are drawn at; a change of
  // window size or UI scale beyond a step rebuilds them.
  float wanted = std::max(0.5f, std::round(s * 4) / 4);
  if (wanted != fontScale_) BuildFonts(wanted);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels, the same pixels the camera
  // and the pointer use.
  io.DisplaySize = ImVec2(layout.Screen().x, layout.Screen().y);
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();

  // Place every element.
  std::vector<Element> elements;
  size_t order = 0;
  const UiModal* modal = UiModal::OpenIn(scene);
  auto place = [&](Kind kind, Component* c) {
    const SceneObject& o = c->Object();
    if (UiModal::Covers(modal, o)) return;  // the modal layer draws its own
    const SceneObject* anchor = AnchorOf(o);
    Element e{kind, c, anchor, o.Node().Parent(), nullptr, {}, -1, 1, order++, 1, {}};
    if (!anchor) {
      e.pin = PinOf(o);
      e.at = layout.Anchored(e.pin ? e.pin->Point() : Vec2{0, 0}, ScreenOffsetOf(o, e.pin));
    } else {
      if (!frame.view) return;
      auto a = layout.WorldSpace(*frame.view, anchor->Node().Position(), frame.nearClip);
      if (!a) return;
      Vec3 local = anchor->Node().InverseTransformPoint(o.Node().Position());
      e.at = *a + layout.Offset({local.x, local.y});
      e.depth = frame.view->WorldToScreen(anchor->Node().Position()).z;
      e.textScale = std::clamp(kWorldTextDepth / std::max(e.depth, 0.01f), kMinWorldTextScale, kMaxWorldTextScale);
    }
    elements.push_back(e);
  };
  for (UiPanel* p : scene.FindAll<UiPanel>()) place(Kind::Panel, p);
  for (UiButton* b : scene.FindAll<UiButton>()) place(Kind::Button, b);
  for (TextLabel* l : scene.FindAll<TextLabel>()) place(Kind::Label, l);
  // Far world panels first, nearer ones over them, the screen's own
  // interface on top; inside one anchor: backdrops, buttons, then text.
  std::stable_sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.anchor != b.anchor) return a.anchor < b.anchor;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.order < b.order;
  });

  // Layout pass: the rectangle of every element. Text never shrinks below
  // a readable size and a button never below a fingertip, whatever the
  // player's UI scale or the camera's distance.
  const float minBody = layout.Dp(UiLayout::kMinBodyText), minWorld = layout.Dp(UiLayout::kMinWorldText);
  const float minTap = layout.Dp(UiLayout::kMinTapSize);
  auto measure = [&](Element& e) {
    const float es = s * e.fit;
    Vec2 size;
    if (e.kind == Kind::Panel) {
      size = static_cast<UiPanel*>(e.component)->Size() * es;
    } else if (e.kind == Kind::Button) {
      auto* b = static_cast<UiButton*>(e.component);
      const std::string& caption = b->Caption().empty() ? b->Object().Name() : b->Caption();
      float px = std::max(kButtonFont * es, minBody);
      ImVec2 ts = FontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, caption.c_str());
      size = {std::max({ts.x + 28 * es, 96 * es, minTap}), std::max(ts.y + 14 * es, minTap)};
    } else {
      auto* l = static_cast<TextLabel*>(e.component);
      float px = TextPixels(*l, e, es, minBody, minWorld);
      ImVec2 ts = FontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, l->Text().c_str());
      size = {ts.x, ts.y};
      // A caption ends at its position and a value starts there, so a
      // column of them lines up whatever their lengths.
      if (l->GetAlign() == TextLabel::Align::Left) {
        e.rect = {{std::round(e.at.x), std::round(e.at.y - size.y * 0.5f)}, size};
        return;
      }
      if (l->GetAlign() == TextLabel::Align::Right) {
        e.rect = {{std::round(e.at.x - size.x), std::round(e.at.y - size.y * 0.5f)}, size};
        return;
      }
    }
    e.rect = {{std::round(e.at.x - size.x * 0.5f), std::round(e.at.y - size.y * 0.5f)}, size};
  };
  for (Element& e : elements) measure(e);

  // Interface groups without a panel of their own (the labels and buttons
  // under one container) get a backdrop around them, so an open panel reads
  // as one and takes the presses that land on it.
  struct Backdrop {
    const SceneObject* group;
    Vec2 lo, hi;
    int count = 0;
    bool hasPanel = false, hasButton = false, world = false;
    float depth = -1;
  };
  std::vector<Backdrop> backdrops;
  auto gatherBackdrops = [&] {
    backdrops.clear();
    for (const Element& e : elements) {
      if (!e.group || !e.group->Node().Parent()) continue;  // a root container is the whole screen's HUD
      auto it =
          std::find_if(backdrops.begin(), backdrops.end(), [&](const Backdrop& b) { return b.group == e.group; });
      if (it == backdrops.end()) {
        backdrops.push_back({e.group, e.rect.min, e.rect.Max(), 0, false, false, e.anchor != nullptr, e.depth});
        it = backdrops.end() - 1;
      }
      it->lo = {std::min(it->lo.x, e.rect.min.x), std::min(it->lo.y, e.rect.min.y)};
      it->hi = {std::max(it->hi.x, e.rect.Max().x), std::max(it->hi.y, e.rect.Max().y)};
      ++it->count;
      it->hasPanel |= e.kind == Kind::Panel;
      it->hasButton |= e.kind == Kind::Button;
    }
  };
  gatherBackdrops();
  // A screen panel too big for the screen (a phone held upright, a large
  // UI scale) shrinks about its centre, and every screen panel is moved
  // wholly into the safe area.
  bool refit = false;
  for (const Backdrop& b : backdrops) {
    if (b.world || b.count < 2) continue;
    const float pad = b.hasPanel ? 0 : kScreenPad * s;
    Vec2 size = b.hi - b.lo + Vec2{2 * pad, 2 * pad};
    UiRect box{b.lo - Vec2{pad, pad}, size};
    float f = layout.FitScale(size, kScreenMargin);
    Vec2 centre = box.Centre();
    UiRect fitted{centre - size * (0.5f * f), size * f};
    UiRect kept = layout.KeepInside(fitted, kScreenMargin);
    Vec2 shift = kept.min - fitted.min;
    if (f >= 1 && shift == Vec2{}) continue;
    for (Element& e : elements) {
      if (e.group != b.group) continue;
      e.fit = f;
      e.at = centre + (e.at - centre) * f + shift;
      measure(e);
    }
    refit = true;
  }
  if (refit) gatherBackdrops();
  last_.clear();
  for (const Element& e : elements) {
    Placed p;
    p.path = PathOf(e.component->Object());
    p.kind = e.kind == Kind::Panel ? "panel" : e.kind == Kind::Button ? "button" : "label";
    p.rect = e.rect;
    p.world = e.anchor != nullptr;
    p.edge = e.pin ? e.pin->Edge() : "";
    p.group = e.group ? PathOf(*e.group) : "";
    if (e.kind == Kind::Button) p.interactable = static_cast<UiButton*>(e.component)->Interactable();
    if (e.kind == Kind::Label) {
      auto* l = static_cast<TextLabel*>(e.component);
      p.text = l->Text();
      p.textDp = TextPixels(*l, e, s * e.fit, minBody, minWorld) / layout.DpScale();
      if (p.text.empty() || l->GetColour().a <= 0.003f) continue;
    }
    last_.push_back(std::move(p));
  }
  for (const Backdrop& b : backdrops) {
    if (b.hasPanel || b.count < 2) continue;
    const float pad = (b.world ? 8 : kScreenPad) * s;
    Placed p;
    p.path = PathOf(*b.group);
    p.kind = "backdrop";
    p.rect = {b.lo - Vec2{pad, pad}, b.hi - b.lo + Vec2{2 * pad, 2 * pad}};
    p.world = b.world;
    last_.push_back(std::move(p));
  }

  hits.BeginFrame();
  countdowns_.BeginFrame();
  auto drawBackdrops = [&](bool world) {
    for (const Backdrop& b : backdrops) {
      if (b.world != world || b.hasPanel || b.count < 2) continue;
      // World groups are labels over buildings: a light backdrop that does
      // not take taps meant for the building below.
      float pad = (world ? 8 : kScreenPad) * s;
      ImVec2 lo(b.lo.x - pad, b.lo.y - pad), hi(b.hi.x + pad, b.hi.y + pad);
      dl->AddRectFilled(lo, hi, world ? ToU32(0.08f, 0.07f, 0.06f, 0.45f) : ToU32(0.1f, 0.09f, 0.08f, 0.92f),
                        (world ? 6 : 12) * s);
      if (!world) {
        dl->AddRect(lo, hi, ToU32(1, 0.85f, 0.5f, 0.45f), 12 * s, 0, 2 * s);
        hits.AddSurface({{lo.x, lo.y}, {hi.x - lo.x, hi.y - lo.y}});
      }
    }
  };
  drawBackdrops(true);
  if (frame.view) UiHealthBars::Draw(scene, layout, *frame.view, frame.nearClip, dl, last_);
  bool screenBackdropsDrawn = false;
  for (const Element& e : elements) {
    if (!screenBackdropsDrawn && e.depth < 0) {
      drawBackdrops(false);
      screenBackdropsDrawn = true;
    }
    ImVec2 lo(e.rect.min.x, e.rect.min.y), hi(e.rect.min.x + e.rect.size.x, e.rect.min.y + e.rect.size.y);
    if (e.kind == Kind::Panel) {
      auto* p = static_cast<UiPanel*>(e.component);
      Colour c = p->GetColour();
      dl->AddRectFilled(lo, hi, ToU32(c.r, c.g, c.b, c.a), 10 * s);
      dl->AddRect(lo, hi, ToU32(1, 0.9f, 0.7f, 0.35f * c.a), 10 * s, 0, 1.5f * s);
      hits.AddSurface(e.rect);
    } else if (e.kind == Kind::Button) {
      auto* b = static_cast<UiButton*>(e.component);
      const std::string& caption = b->Caption().empty() ? b->Object().Name() : b->Caption();
      float px = std::max(kButtonFont * s * e.fit, minBody);
      ImFont* font = FontFor(px);
      ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, caption.c_str());
      bool pressed = hits.PressedButton() == b;
      bool hover = frame.hover && e.rect.Contains(*frame.hover);
      ImU32 fill, text;
      if (!b->Interactable()) {
        fill = ToU32(0.38f, 0.37f, 0.36f, 0.9f);
        text = ToU32(0.7f, 0.7f, 0.7f, 1);
      } else if (pressed) {
        fill = ToU32(0.72f, 0.42f, 0.12f, 1);
        text = ToU32(1, 1, 1, 1);
      } else {
        fill = hover ? ToU32(1.f, 0.7f, 0.3f, 1) : ToU32(0.93f, 0.58f, 0.2f, 1);
        text = ToU32(1, 1, 1, 1);
      }
      dl->AddRectFilled(ImVec2(lo.x, lo.y + 3 * s), ImVec2(hi.x, hi.y + 3 * s), ToU32(0, 0, 0, 0.35f), 8 * s);
      dl->AddRectFilled(lo, hi, fill, 8 * s);
      dl->AddText(font, px, ImVec2(std::round(e.at.x - ts.x * 0.5f), std::round(e.at.y - ts.y * 0.5f)), text,
                  caption.c_str());
      hits.AddButton(e.rect, *b);
    } else {
      auto* l = static_cast<TextLabel*>(e.component);
      const std::string& text = l->Text();
      Colour c = l->GetColour();
      if (text.empty() || c.a <= 0.003f) continue;
      float px = TextPixels(*l, e, s * e.fit, minBody, minWorld);
      ImFont* font = FontFor(px);
      // A soft drop shadow keeps text readable over a bright sky or grass.
      float sh = std::max(1.f, 1.5f * s * e.textScale);
      dl->AddText(font, px, ImVec2(lo.x + sh, lo.y + sh), ToU32(0, 0, 0, 0.6f * c.a), text.c_str());
      dl->AddText(font, px, lo, ToU32(c.r, c.g, c.b, c.a), text.c_str());
      if (auto left = countdowns_.Observe(l, text)) {
        float w = std::max(e.rect.size.x, 120 * s * e.textScale), h = 8 * s * e.textScale;
        const float cx = e.rect.Centre().x;
        ImVec2 blo(cx - w * 0.5f, hi.y + 3 * s), bhi(cx + w * 0.5f, hi.y + 3 * s + h);
        dl->AddRectFilled(blo, bhi, ToU32(0, 0, 0, 0.55f * c.a), h * 0.5f);
        if (*left > 0) dl->AddRectFilled(blo, ImVec2(blo.x + w * *left, bhi.y), ToU32(0.35f, 0.85f, 0.35f, c.a), h * 0.5f);
      }
    }
  }
  if (!screenBackdropsDrawn) drawBackdrops(false);
  UiModalLayer::Draw(scene, layout, frame.hover ? &*frame.hover : nullptr, hits, dl,
                     [this](float px) { return FontFor(px); }, &last_);
  countdowns_.EndFrame();
  hits.EndFrame();

  if (!frame.overlay.empty()) {
    // Bottom-left, clear of the HUD's counters at the top.
    float px = 16 * s, line = px * 1.2f, w = 0;
    ImFont* font = FontFor(px);
    for (const std::string& l : frame.overlay) w = std::max(w, font->CalcTextSizeA(px, FLT_MAX, 0, l.c_str()).x);
    float h = static_cast<float>(frame.overlay.size()) * line;
    float y = layout.Screen().y - h - 10 * s;
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    fg->AddRectFilled(ImVec2(4 * s, y - 6 * s), ImVec2(w + 16 * s, y + h + 4 * s), ToU32(0, 0, 0, 0.6f), 4 * s);
    for (const std::string& l : frame.overlay) {
      fg->AddText(font, px, ImVec2(10 * s, y), ToU32(0.9f, 1, 0.9f, 1), l.c_str());
      y += line;
    }
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hg
