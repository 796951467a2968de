#include "platform/render/QualityGovernor.h"

#include <algorithm>
#include <cassert>

namespace hg {
namespace {

constexpr int kLowestShadowStep = 2;

RenderScaleGovernor::Options ScaleOptions(QualityLevel level, RenderScaleGovernor::Options o) {
  o.maxScale = std::min(o.maxScale, QualityPreset(level).renderScale);
  o.minScale = std::min(o.minScale, o.maxScale);
  o.window = 1;  // fed the median of each full window of frames
  return o;
}

}  // namespace

QualityGovernor::QualityGovernor(QualityLevel level, const RenderScaleGovernor::Options& options)
    : level_(level), options_(options), scale_(ScaleOptions(level, options)) {
  assert(options.window > 0 && "QualityGovernor: the window needs at least one frame");
  recent_.reserve(static_cast<size_t>(options.window));
}

RenderQuality QualityGovernor::Current() const {
  RenderQuality q = QualityPreset(level_);
  if (level_ == QualityLevel::Auto) {
    q.shadowTaps = shadowStep_ >= 1 ? 1 : 4;
    q.shadowMapScale = shadowStep_ >= 2 ? 0.5f : 1.f;
  }
  q.renderScale = scale_.Scale();
  return q;
}

RenderQuality QualityGovernor::Observe(double frameMs) {
  recent_.push_back(frameMs);
  if (recent_.size() < static_cast<size_t>(options_.window)) return Current();
  // The median: one slow frame (a save, a new model) must not change the picture.
  auto mid = recent_.begin() + static_cast<std::ptrdiff_t>(recent_.size() / 2);
  std::nth_element(recent_.begin(), mid, recent_.end());
  const double median = *mid;
  recent_.clear();
  const bool slow = median > options_.budgetMs * options_.over;
  const bool quick = median < options_.budgetMs * options_.under;
  const bool fullScale = scale_.Scale() >= ScaleOptions(level_, options_).maxScale;
  if (level_ == QualityLevel::Auto && slow && shadowStep_ < kLowestShadowStep) {
    ++shadowStep_;  // shadows give way before the picture's pixels
  } else if (level_ == QualityLevel::Auto && quick && fullScale && shadowStep_ > 0) {
    --shadowStep_;  // the pixels came back first; now the shadows do
  } else {
    scale_.Observe(median);
  }
  return Current();
}

}  // namespace hg
