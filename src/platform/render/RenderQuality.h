#pragma once
// How much the renderer spends on a frame. The sun's shadows cost most on a
// phone's budget (a software rasteriser spends half a 1080p frame on the
// depth pass and the filter's lookups), then the shadow map's size, then
// the pixels of the picture itself; a quality level fixes the first two and
// bounds the third.
#include <optional>
#include <string_view>

namespace hg {

/// The player's choice: Auto lets the window trade detail for speed.
enum class QualityLevel { Auto, Low, Medium, High };

/// What one frame is drawn with.
struct RenderQuality {
  /// Lookups of the shadow filter per pixel: 4 (soft edges), 1, or 0 (no shadows).
  int shadowTaps = 4;
  /// Share of the picture-sized shadow map's side, (0, 1].
  float shadowMapScale = 1;
  /// Fraction of each side the 3D scene is drawn at, 0.5 to 1.
  float renderScale = 1;

  bool operator==(const RenderQuality&) const = default;
};

/// "auto", "low", "medium" or "high" (the command line's and the settings' names).
std::optional<QualityLevel> ParseQualityLevel(std::string_view name);
const char* QualityLevelName(QualityLevel level);
/// The shadows a fixed level draws with and the largest scale it draws at
/// (Auto: as High, where it starts).
RenderQuality QualityPreset(QualityLevel level);

}  // namespace hg
