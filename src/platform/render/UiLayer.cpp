#include "platform/render/UiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TextLabel.h"
#include "platform/core/UiButton.h"
#include "platform/core/UiPanel.h"
#include "platform/render/GlWindow.h"
#include "platform/render/UiHitMap.h"

namespace hg {
namespace {

// Latin text plus the symbols the HUD and hints use: suns and moons,
// arrows, pointing hands, the minus sign.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x206F, 0x2190, 0x21FF, 0x2212, 0x2212,
                                0x2600, 0x26FF, 0x2700, 0x27BF, 0};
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
  Vec2 at;                    // draw position of the element's centre
  float depth;                // distance of the anchor from the camera
  size_t order;               // creation order, for stable ties
};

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
  auto place = [&](Kind kind, Component* c) {
    const SceneObject& o = c->Object();
    const SceneObject* anchor = AnchorOf(o);
    Element e{kind, c, anchor, {}, -1, order++};
    if (!anchor) {
      Vec3 p = o.Node().Position();
      e.at = layout.ScreenSpace({p.x, p.y});
    } else {
      if (!frame.view) return;
      auto a = layout.WorldSpace(*frame.view, anchor->Node().Position(), frame.nearClip);
      if (!a) return;
      Vec3 local = anchor->Node().InverseTransformPoint(o.Node().Position());
      e.at = *a + layout.Offset({local.x, local.y});
      e.depth = frame.view->WorldToScreen(anchor->Node().Position()).z;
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

  hits.BeginFrame();
  countdowns_.BeginFrame();
  for (const Element& e : elements) {
    if (e.kind == Kind::Panel) {
      auto* p = static_cast<UiPanel*>(e.component);
      Vec2 size = p->Size() * s;
      ImVec2 lo(e.at.x - size.x * 0.5f, e.at.y - size.y * 0.5f), hi(e.at.x + size.x * 0.5f, e.at.y + size.y * 0.5f);
      Colour c = p->GetColour();
      dl->AddRectFilled(lo, hi, ToU32(c.r, c.g, c.b, c.a), 10 * s);
      dl->AddRect(lo, hi, ToU32(1, 0.9f, 0.7f, 0.35f * c.a), 10 * s, 0, 1.5f * s);
      hits.AddSurface({{lo.x, lo.y}, size});
    } else if (e.kind == Kind::Button) {
      auto* b = static_cast<UiButton*>(e.component);
      const std::string& caption = b->Caption().empty() ? b->Object().Name() : b->Caption();
      float px = kButtonFont * s;
      ImFont* font = FontFor(px);
      ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, caption.c_str());
      Vec2 size{std::max(ts.x + 28 * s, 96 * s), ts.y + 14 * s};
      ImVec2 lo(e.at.x - size.x * 0.5f, e.at.y - size.y * 0.5f), hi(e.at.x + size.x * 0.5f, e.at.y + size.y * 0.5f);
      UiRect rect{{lo.x, lo.y}, size};
      bool pressed = hits.PressedButton() == b;
      bool hover = frame.hover && rect.Contains(*frame.hover);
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
      dl->AddText(font, px, ImVec2(e.at.x - ts.x * 0.5f, e.at.y - ts.y * 0.5f), text, caption.c_str());
      hits.AddButton(rect, *b);
    } else {
      auto* l = static_cast<TextLabel*>(e.component);
      const std::string& text = l->Text();
      if (text.empty()) continue;
      Colour c = l->GetColour();
      if (c.a <= 0.003f) continue;
      float px = l->FontSize() * s;
      ImFont* font = FontFor(px);
      ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
      ImVec2 pos(std::round(e.at.x - ts.x * 0.5f), std::round(e.at.y - ts.y * 0.5f));
      // A soft drop shadow keeps text readable over a bright sky or grass.
      dl->AddText(font, px, ImVec2(pos.x + 1.5f * s, pos.y + 1.5f * s), ToU32(0, 0, 0, 0.55f * c.a), text.c_str());
      dl->AddText(font, px, pos, ToU32(c.r, c.g, c.b, c.a), text.c_str());
      if (auto left = countdowns_.Observe(l, text)) {
        float w = std::max(ts.x, 120 * s), h = 8 * s;
        ImVec2 lo(e.at.x - w * 0.5f, pos.y + ts.y + 3 * s), hi(e.at.x + w * 0.5f, pos.y + ts.y + 3 * s + h);
        dl->AddRectFilled(lo, hi, ToU32(0, 0, 0, 0.55f * c.a), h * 0.5f);
        dl->AddRectFilled(lo, ImVec2(lo.x + w * *left, hi.y), ToU32(0.35f, 0.85f, 0.35f, c.a), h * 0.5f);
      }
    }
  }
  countdowns_.EndFrame();
  hits.EndFrame();

  if (!frame.overlay.empty()) {
    float px = 16 * s;
    ImFont* font = FontFor(px);
    float y = 8 * s, w = 0;
    for (const std::string& line : frame.overlay) w = std::max(w, font->CalcTextSizeA(px, FLT_MAX, 0, line.c_str()).x);
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    fg->AddRectFilled(ImVec2(4 * s, 4 * s),
                      ImVec2(w + 16 * s, y + static_cast<float>(frame.overlay.size()) * px * 1.2f + 4 * s),
                      ToU32(0, 0, 0, 0.6f), 4 * s);
    for (const std::string& line : frame.overlay) {
      fg->AddText(font, px, ImVec2(10 * s, y), ToU32(0.9f, 1, 0.9f, 1), line.c_str());
      y += px * 1.2f;
    }
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hg
