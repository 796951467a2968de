/*
 * Projects a point above each shown health bar's object onto the screen and draws the bar there as
 * filled shapes in an ImGui draw list. Size, place and colour are worked out afresh on each call
 * from the scene, layout and view. Entries are appended to the caller's list, which is not cleared
 * here, and no hit rectangle is recorded, so a bar takes no presses.
 */
#include "platform/render/UiHealthBars.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/HealthBar.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg::UiHealthBars {
namespace {

ImU32 Rgba(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, std::clamp(a, 0.f, 1.f)));
}

}  // namespace

void Draw(Scene& scene, const UiLayout& layout, const ViewProjection& view, float nearClip, ImDrawList* dl,
          std::vector<UiLayer::Placed>& placed) {
  const float s = layout.SizeScale();
  for (HealthBar* bar : scene.FindAll<HealthBar>()) {
    if (!bar->Shown()) continue;
    Vec3 top = bar->Node().Position() + Vec3{0, bar->Height(), 0};
    // With a margin of 0 a bar goes as soon as its centre leaves the screen, though half of it
    // could still show.
    auto at = layout.WorldSpace(view, top, nearClip, 0);
    if (!at) continue;
    float depth = view.WorldToScreen(top).z;
    // Depth 48 gives 24 / 48 = 0.5, raised to 0.6; depth 20 gives 1.2. The 0.01 floor avoids
    // dividing by zero.
    float k = std::clamp(kWorldTextDepth / std::max(depth, 0.01f), kMinWorldTextScale, kMaxWorldTextScale);
    float w = std::max(bar->Width() * s * k, layout.Dp(28)), h = std::max(6 * s * k, layout.Dp(4));
    ImVec2 lo(std::round(at->x - w * 0.5f), std::round(at->y - h * 0.5f)), hi(lo.x + w, lo.y + h);
    const bool friendly = bar->GetSide() == HealthBar::Side::Friend;
    // A friend's bar is a pill ringed in white, a foe's a square bar ringed
    // in black with a notch under it: told apart without their colours.
    const float edge = std::max(1.f, s) * (friendly ? 1.5f : 1.f);
    const float round = friendly ? h * 0.5f + edge : 0;
    const ImU32 ring = friendly ? Rgba(1, 1, 1, 0.95f) : Rgba(0, 0, 0, 0.9f);
    dl->AddRectFilled(ImVec2(lo.x - edge, lo.y - edge), ImVec2(hi.x + edge, hi.y + edge), ring, round);
    dl->AddRectFilled(lo, hi, Rgba(0.08f, 0.08f, 0.1f, 0.9f), friendly ? h * 0.5f : 0);
    Colour c = bar->GetColour();
    const ImU32 fill = Rgba(c.r, c.g, c.b, 1);
    dl->AddRectFilled(lo, ImVec2(lo.x + w * bar->Fraction(), hi.y), fill, friendly ? h * 0.5f : 0);
    if (!friendly) {
      const float n = std::max(h * 0.9f, layout.Dp(4));
      const float mid = std::round((lo.x + hi.x) * 0.5f), top = hi.y + edge;
      // The larger ring triangle goes first so that the smaller fill leaves a rim of it; both
      // start half a pixel up to overlap the bar's ring.
      dl->AddTriangleFilled(ImVec2(mid - n - edge, top - 0.5f), ImVec2(mid + n + edge, top - 0.5f),
                            ImVec2(mid, top + n + edge), ring);
      dl->AddTriangleFilled(ImVec2(mid - n * 0.6f, top - 0.5f), ImVec2(mid + n * 0.6f, top - 0.5f),
                            ImVec2(mid, top + n * 0.75f), fill);
    }
    UiLayer::Placed p;
    p.path = UiLayer::PathOf(bar->Object());
    p.kind = "bar";
    p.rect = {{lo.x, lo.y}, {w, h}};
    p.world = true;
    placed.push_back(std::move(p));
  }
}

}  // namespace hg::UiHealthBars
