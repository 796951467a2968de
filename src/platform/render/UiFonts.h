#pragma once
// The interface's two faces of one TrueType font, rasterised near the size
// they are drawn at: a small one for body text and a large one for titles.
#include <string>

struct ImFont;

namespace hg {

class UiFonts {
 public:
  /// Uses the font at `path`, or ImGui's built-in one when `path` is empty.
  explicit UiFonts(std::string path) : path_(std::move(path)) {}

  /// Rasterises the faces for `scale` (pixels per authored unit, rounded to
  /// a quarter and at least 0.5) when it differs from the last; needs an
  /// ImGui context with its OpenGL drawing started.
  void Prepare(float scale);
  /// The face to draw text `pixels` high with; Prepare must have run.
  ImFont* For(float pixels) const;

 private:
  std::string path_;
  float scale_ = 0;
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
};

}  // namespace hg
