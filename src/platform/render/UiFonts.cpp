#include "platform/render/UiFonts.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/system/Heap.h"

namespace hg {
namespace {

static_assert(sizeof(ImWchar) == sizeof(std::uint16_t), "the ranges are kept as 16-bit characters");

// Latin text and its punctuation, and the few symbols the game draws: the
// arrow of a figure now and at the next level, the minus sign of a
// stepper, the badge's triangle, the sun and the moon of the clock. Whole
// blocks of symbols (arrows, shapes, dingbats) held 60 % of the atlas and
// were never drawn; a symbol the game comes to draw goes here.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x206F, 0x2192, 0x2192, 0x2212, 0x2212,
                                0x25B2, 0x25B2, 0x2600, 0x2600, 0x263E, 0x263E, 0};
constexpr float kSmallFont = 22, kLargeFont = 46;

// Characters beyond kGlyphRanges that the texts in use need (another
// language's letters): added one by one, so a language costs the atlas
// only the glyphs it draws.
std::vector<ImWchar>& ExtraCharacters() {
  static std::vector<ImWchar> extra;
  return extra;
}

bool InBaseRanges(char32_t codepoint) {
  for (const ImWchar* r = kGlyphRanges; r[0]; r += 2) {
    if (codepoint >= r[0] && codepoint <= r[1]) return true;
  }
  return false;
}

// kGlyphRanges followed by one range per extra character.
std::vector<ImWchar> Ranges() {
  std::vector<ImWchar> ranges;
  for (const ImWchar* r = kGlyphRanges; r[0]; r += 2) ranges.insert(ranges.end(), {r[0], r[1]});
  for (ImWchar c : ExtraCharacters()) ranges.insert(ranges.end(), {c, c});
  ranges.push_back(0);
  return ranges;
}

}  // namespace

UiFonts::~UiFonts() {
  if (texture_) {
    auto id = static_cast<GLuint>(texture_);
    glDeleteTextures(1, &id);
  }
}

size_t UiFonts::Release() {
  if (!texture_) return 0;
  auto id = static_cast<GLuint>(texture_);
  glDeleteTextures(1, &id);
  texture_ = 0;
  ImGui::GetIO().Fonts->Clear();
  small_ = large_ = nullptr;
  scale_ = 0;
  Heap::Trim();
  return std::exchange(textureBytes_, 0);
}

void UiFonts::Prepare(float scale) {
  // A change of window size or UI scale beyond a step rebuilds the faces.
  const float wanted = std::max(0.5f, std::round(scale * 4) / 4);
  if (wanted == scale_ && ranges_.size() == Ranges().size()) return;
  ranges_ = Ranges();
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  // The atlas as tall as its glyphs need: rounded up to a power of two it
  // held a fifth more rows than it used (2048 x 2048 at 1920 x 1080, where
  // 1,722 rows hold the faces).
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  if (path_.empty()) {
    small_ = large_ = io.Fonts->AddFontDefault();
  } else {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    small_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), std::round(kSmallFont * wanted), &cfg, ranges_.data());
    large_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), std::round(kLargeFont * wanted), &cfg, ranges_.data());
    if (!small_ || !large_) small_ = large_ = io.Fonts->AddFontDefault();
  }
  // The coverage alone: ImGui's RGBA image of it would be four times the
  // size (16 MB for a full-HD window's faces) and is never needed.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  GLuint id = static_cast<GLuint>(texture_);
  if (!id) glGenTextures(1, &id);
  texture_ = id;
  GLint bound = 0, alignment = 4, rowLength = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  textureBytes_ = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Sampled as the backend's RGBA texture would be: white, coverage in alpha.
  // One channel at a time: ES has no GL_TEXTURE_SWIZZLE_RGBA.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)));
  // The faces keep their glyphs; the pixels live on the GPU now, and the
  // font file's data (read once per face) is read again at the next rebuild.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  // Rasterising the faces went through megabytes of small scratch blocks,
  // freed now between blocks that stay; glibc would keep their pages.
  Heap::Trim();
  scale_ = wanted;
}

bool UiFonts::Covers(char32_t codepoint) {
  if (InBaseRanges(codepoint)) return true;
  const auto& extra = ExtraCharacters();
  return std::find(extra.begin(), extra.end(), static_cast<ImWchar>(codepoint)) != extra.end();
}

void UiFonts::AddCharacters(const std::vector<std::string>& texts) {
  auto& extra = ExtraCharacters();
  for (const std::string& text : texts) {
    for (size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      char32_t code = length == 1 ? c : c & (0x7F >> length);
      for (int k = 1; k < length && i + static_cast<size_t>(k) < text.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
      }
      i += static_cast<size_t>(length);
      // The faces hold the basic plane only (ImWchar is 16 bits here).
      if (code > 0xFFFF || Covers(code)) continue;
      extra.push_back(static_cast<ImWchar>(code));
    }
  }
  std::sort(extra.begin(), extra.end());
}

ImFont* UiFonts::For(float pixels) const {
  // Shrinking a glyph stays crisp; growing it blurs, so take the larger
  // face once the small one would have to grow much.
  return pixels <= small_->FontSize * 1.2f ? small_ : large_;
}

}  // namespace hg
