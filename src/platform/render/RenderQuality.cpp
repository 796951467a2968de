#include "platform/render/RenderQuality.h"

namespace hg {

std::optional<QualityLevel> ParseQualityLevel(std::string_view name) {
  if (name == "auto") return QualityLevel::Auto;
  if (name == "low") return QualityLevel::Low;
  if (name == "medium") return QualityLevel::Medium;
  if (name == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* QualityLevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "low";
    case QualityLevel::Medium: return "medium";
    case QualityLevel::High: return "high";
    case QualityLevel::Auto: break;
  }
  return "auto";
}

RenderQuality QualityPreset(QualityLevel level) {
  switch (level) {
    // No shadows and three quarters of each side: what one phone core can
    // draw sixty times a second.
    case QualityLevel::Low: return {0, 1, 0.75f};
    case QualityLevel::Medium: return {1, 0.5f, 1};
    case QualityLevel::High:
    case QualityLevel::Auto: break;
  }
  return {4, 1, 1};
}

}  // namespace hg
