#pragma once
// Trims the interface's font atlas once it is on the GPU. Dear ImGui keeps
// two copies of the atlas in memory (its coverage and an RGBA image made
// from it) and its OpenGL backend uploads the RGBA image, white with the
// coverage in alpha. The texture becomes one channel read back as white
// with that alpha, a quarter of the size and the same picture, and the
// copies go. A rebuild of the fonts makes them again, and the next call
// trims those.
namespace hg {

class FontAtlasCompactor {
 public:
  /// Needs the interface's ImGui context and the GL context current; does
  /// nothing when the atlas is already trimmed or not yet uploaded.
  static void Compact();
};

}  // namespace hg
