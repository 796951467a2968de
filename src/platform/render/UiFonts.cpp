#include "platform/render/UiFonts.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

// Latin text plus the symbols the HUD and hints use: suns and moons,
// arrows, triangles and circles, pointing hands, the minus sign.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x206F, 0x2190, 0x21FF, 0x2212, 0x2212,
                                0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};
constexpr float kSmallFont = 22, kLargeFont = 46;

}  // namespace

void UiFonts::Prepare(float scale) {
  // A change of window size or UI scale beyond a step rebuilds the faces.
  const float wanted = std::max(0.5f, std::round(scale * 4) / 4);
  if (wanted == scale_) return;
  ImGuiIO& io = ImGui::GetIO();
  if (scale_ > 0) ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts->Clear();
  if (path_.empty()) {
    small_ = large_ = io.Fonts->AddFontDefault();
  } else {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    small_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), std::round(kSmallFont * wanted), &cfg, kGlyphRanges);
    large_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), std::round(kLargeFont * wanted), &cfg, kGlyphRanges);
    if (!small_ || !large_) small_ = large_ = io.Fonts->AddFontDefault();
  }
  ImGui_ImplOpenGL3_CreateFontsTexture();
  scale_ = wanted;
}

ImFont* UiFonts::For(float pixels) const {
  // Shrinking a glyph stays crisp; growing it blurs, so take the larger
  // face once the small one would have to grow much.
  return pixels <= small_->FontSize * 1.2f ? small_ : large_;
}

}  // namespace hg
