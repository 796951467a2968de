#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hg {

RenderScaleGovernor::RenderScaleGovernor(const Options& options) : options_(options), scale_(options.maxScale) {
  assert(options.minScale > 0 && options.minScale <= options.maxScale && options.maxScale <= 1 &&
         "RenderScaleGovernor: scales must satisfy 0 < min <= max <= 1");
  assert(options.window > 0 && "RenderScaleGovernor: the window needs at least one frame");
  recent_.reserve(static_cast<size_t>(options.window));
}

float RenderScaleGovernor::Observe(double frameMs) {
  recent_.push_back(frameMs);
  if (recent_.size() < static_cast<size_t>(options_.window)) return scale_;
  // The median: one slow frame (a save, a new model) must not shrink the picture.
  auto mid = recent_.begin() + static_cast<std::ptrdiff_t>(recent_.size() / 2);
  std::nth_element(recent_.begin(), mid, recent_.end());
  double median = *mid;
  recent_.clear();
  float next = scale_;
  if (median > options_.budgetMs * options_.over) {
    // The scene's cost goes with its pixels, the square of the scale.
    float wanted = scale_ * static_cast<float>(std::sqrt(options_.budgetMs / median));
    // Whole twentieths, so the target's size changes only when the scale
    // really does, and at least one of them.
    next = std::min(std::floor(std::max(wanted, scale_ - options_.step) * 20.f + 1e-3f) / 20.f, scale_ - 0.05f);
  } else if (median < options_.budgetMs * options_.under) {
    next = std::round((scale_ + options_.step) * 20.f) / 20.f;
  }
  scale_ = std::clamp(next, options_.minScale, options_.maxScale);
  return scale_;
}

}  // namespace hg
