/*
 * Runs one ImGui frame per Draw call: fonts are prepared, the scene's elements collected and
 * arranged, the result recorded for LastLayout, and then everything is painted and rendered. The
 * same pass fills the hit map, so the rectangles tested for presses are the ones painted. Create
 * picks the desktop or ES drawing backend once from the window's context, and drawing and teardown
 * go through that same choice. ImGui's context is made and destroyed here, and the GL context must
 * be current throughout.
 */
#include "platform/render/UiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cfloat>
#include <filesystem>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/UiButton.h"
#include "platform/render/GlWindow.h"
#include "platform/render/imgui/ImGuiOpenGlEs3.h"
#include "platform/render/UiArranger.h"
#include "platform/render/UiCollector.h"
#include "platform/render/UiHealthBars.h"
#include "platform/render/UiHitMap.h"
#include "platform/render/UiModalLayer.h"
#include "platform/render/UiPainter.h"

namespace hg {
namespace {

// The backend's two builds, one per dialect of the context.
struct GlBackend {
  const char* glslVersion;
  bool (*init)(const char*);
  void (*shutdown)();
  void (*newFrame)();
  void (*render)(ImDrawData*);
  bool (*createDeviceObjects)();
  void (*destroyFontsTexture)();
};
constexpr GlBackend kDesktopBackend{"#version 330 core",
                                    &ImGui_ImplOpenGL3_Init,
                                    &ImGui_ImplOpenGL3_Shutdown,
                                    &ImGui_ImplOpenGL3_NewFrame,
                                    &ImGui_ImplOpenGL3_RenderDrawData,
                                    &ImGui_ImplOpenGL3_CreateDeviceObjects,
                                    &ImGui_ImplOpenGL3_DestroyFontsTexture};
constexpr GlBackend kEsBackend{"#version 300 es",
                               &ImGui_ImplOpenGLEs3_Init,
                               &ImGui_ImplOpenGLEs3_Shutdown,
                               &ImGui_ImplOpenGLEs3_NewFrame,
                               &ImGui_ImplOpenGLEs3_RenderDrawData,
                               &ImGui_ImplOpenGLEs3_CreateDeviceObjects,
                               &ImGui_ImplOpenGLEs3_DestroyFontsTexture};
const GlBackend& BackendOf(bool es) { return es ? kEsBackend : kDesktopBackend; }

}  // namespace

// Each failure undoes by hand what was started before it, because initialised_ is still false and
// the destructor then shuts nothing down. A missing font file is no failure: the path is emptied,
// which UiFonts takes as the built-in face.
Result<std::unique_ptr<UiLayer>> UiLayer::Create(GlWindow& window, const std::string& fontPath) {
  std::string font = fontPath;
  if (!std::filesystem::exists(fontPath)) {
    Log::Warning("Interface: no font at " + fontPath + "; using the built-in font (install fonts-dejavu-core)");
    font.clear();
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<UiLayer> ui(new UiLayer(std::move(font)));
  ui->es_ = window.ContextApi() == GlWindow::Api::Es;
  const GlBackend& gl = BackendOf(ui->es_);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface is persisted
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context())) {
    ImGui::DestroyContext();
    return Fail("cannot start the interface on the window");
  }
  if (!gl.init(gl.glslVersion)) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return Fail("cannot start the interface's OpenGL drawing");
  }
  // The backend would make its program in its first frame and, with it, an
  // RGBA texture of whatever atlas there is, which nothing would delete
  // once the interface's own replaced it. Made now, over an atlas of
  // ImGui's small built-in face, and that texture dropped, it never makes
  // another; and every program of the window is built before the window
  // lets the shader compiler go.
  gl.createDeviceObjects();
  gl.destroyFontsTexture();
  ui->initialised_ = true;
  return ui;
}

// Shuts down in the reverse order of Create. fonts_ is destroyed after this body, when the ImGui
// context is already gone but the GL context must still be current for deleting the atlas texture.
UiLayer::~UiLayer() {
  if (!initialised_) return;
  BackendOf(es_).shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Climbs from the object to its root, putting each parent's name in front: "C", "B/C", "A/B/C".
// Siblings with the same name share a path, so it is not a unique key.
std::string UiLayer::PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const SceneObject* a = o.Node().Parent(); a; a = a->Node().Parent()) path = a->Name() + "/" + path;
  return path;
}

void UiLayer::Draw(Scene& scene, const Frame& frame, UiHitMap& hits) {
  const UiLayout& layout = *frame.layout;
  // Must precede ImGui::NewFrame, which needs a finished atlas, and the measuring below, which
  // asks For() for a face.
  fonts_.Prepare(layout.SizeScale());

  BackendOf(es_).newFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels, the same pixels the camera
  // and the pointer use.
  io.DisplaySize = ImVec2(layout.Screen().x, layout.Screen().y);
  // Both display values are set after the SDL backend's new frame, which writes its own, and
  // before ImGui::NewFrame reads them.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();

  const std::vector<UiItem> items = UiCollector::Collect(scene, layout, frame.view, frame.nearClip);
  const UiArranger::Arrangement arranged =
      UiArranger::Arrange(items, layout, [this](float px, std::string_view text) {
        // Measures with the face the painter will use at this size, so boxes match the painted
        // text. FLT_MAX and 0 turn off wrapping, and the explicit end is needed because a
        // string_view need not be null-terminated.
        ImVec2 size = fonts_.For(px)->CalcTextSizeA(px, FLT_MAX, 0, text.data(), text.data() + text.size());
        return Vec2{size.x, size.y};
      });
  // Clears last_ first, so it has to run before the health bars and the modal layer append their
  // own entries.
  Record(items, arranged, layout);

  // Painting order from here to EndFrame is also hit order: the last rectangle added wins, which
  // puts the modal's veil and buttons above the rest. Presses are tested against the previous
  // frame until EndFrame swaps the lists.
  hits.BeginFrame();
  auto fontFor = [this](float px) { return fonts_.For(px); };
  UiPainter painter(dl, layout, hits, fontFor, frame.hover);
  painter.WorldBackdrops(arranged);
  if (frame.view) UiHealthBars::Draw(scene, layout, *frame.view, frame.nearClip, dl, last_);
  painter.Elements(items, arranged);
  UiModalLayer::Draw(scene, layout, frame.hover ? &*frame.hover : nullptr, hits, dl, fontFor, &last_);
  hits.EndFrame();
  painter.Overlay(frame.overlay);

  ImGui::Render();
  BackendOf(es_).render(ImGui::GetDrawData());
}

// Relies on arranged.boxes running parallel to items, one box per item at the same index, hidden
// labels included. Those labels are skipped only here, after the index has been used.
void UiLayer::Record(const std::vector<UiItem>& items, const UiArranger::Arrangement& arranged,
                     const UiLayout& layout) {
  last_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const UiItem& e = items[i];
    const UiArranger::Box& box = arranged.boxes[i];
    if (e.kind == UiItem::Kind::Label && !e.shown) continue;
    Placed p;
    p.path = PathOf(e.source->Object());
    p.kind = e.kind == UiItem::Kind::Panel ? "panel" : e.kind == UiItem::Kind::Button ? "button" : "label";
    p.rect = box.rect;
    p.world = e.world;
    p.edge = e.edge;
    p.group = e.group ? PathOf(*e.group) : "";
    if (e.kind == UiItem::Kind::Button) p.interactable = static_cast<const UiButton*>(e.source)->Interactable();
    if (e.kind == UiItem::Kind::Label) {
      p.text = e.text;
      // Divides by DpScale() rather than SizeScale(), so the player's UI scale stays in the
      // figure: 42 pixels at 1.5 pixels per dp are recorded as 28 dp.
      p.textDp = box.textPixels / layout.DpScale();
      if (box.bar) {
        p.countdown = e.countdown;
        p.bar = *box.bar;
      }
    }
    last_.push_back(std::move(p));
  }
  for (const UiArranger::Backdrop& b : arranged.backdrops) {
    Placed p;
    p.path = PathOf(*b.group);
    p.kind = "backdrop";
    p.rect = b.rect;
    p.world = b.world;
    last_.push_back(std::move(p));
  }
}

}  // namespace hg
