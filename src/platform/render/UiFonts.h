#pragma once
// The interface's two faces of one TrueType font, rasterised near the size
// they are drawn at: a small one for body text and a large one for titles.
// The faces' atlas lives on the GPU only, as one channel of coverage.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImFont;

namespace hg {

class UiFonts {
 public:
  /// Uses the font at `path`, or ImGui's built-in one when `path` is empty.
  explicit UiFonts(std::string path) : path_(std::move(path)) {}
  /// Deletes the atlas texture; needs the GL context still current.
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  /// Rasterises the faces for `scale` (pixels per authored unit, rounded to
  /// a quarter and at least 0.5) when it differs from the last, uploads
  /// their atlas as a one-channel texture sampled as white with the
  /// coverage in alpha (the picture ImGui's own RGBA texture gives) and
  /// frees every CPU copy of it and the font file's data. Needs an ImGui
  /// context with its OpenGL drawing started and the GL context current.
  void Prepare(float scale);
  /// Frees the faces and their atlas texture (the next Prepare makes them
  /// again); returns the texture's bytes freed. Needs the GL context current.
  size_t Release();
  /// The face to draw text `pixels` high with; Prepare must have run.
  ImFont* For(float pixels) const;
  /// Whether `codepoint` is among the characters the faces are rasterised
  /// for (any other is drawn as the font's fallback glyph).
  static bool Covers(char32_t codepoint);
  /// Adds the characters of `texts` (UTF-8; the texts of the language in
  /// use) to those the faces are rasterised for, from the next Prepare on.
  static void AddCharacters(const std::vector<std::string>& texts);

 private:
  std::string path_;
  float scale_ = 0;
  std::vector<std::uint16_t> ranges_;  // what the faces were rasterised for (ImGui keeps a pointer to it)
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  unsigned texture_ = 0;
  size_t textureBytes_ = 0;
};

}  // namespace hg
