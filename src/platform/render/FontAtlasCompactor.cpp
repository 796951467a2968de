/*
 * Uploads the font atlas again as a single channel into the texture it already has, then frees the
 * copies in memory. The texture binding and unpack alignment it changes are put back afterwards.
 */
#include "platform/render/FontAtlasCompactor.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

namespace hg {

void FontAtlasCompactor::Compact() {
  if (!ImGui::GetCurrentContext()) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (!atlas || !atlas->TexPixelsAlpha8 || !atlas->TexID) return;
  auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas->TexID));
  GLint bound = 0, alignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are one byte a pixel without padding, so the default alignment of 4 would skew widths not
  // divisible by 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->TexWidth, atlas->TexHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas->TexPixelsAlpha8);
  // Sampled as the backend's RGBA texture was: white, coverage in alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // Clears the pixel pointer too, which makes the next call return early.
  atlas->ClearTexData();
}

}  // namespace hg
