/*
 * Copies the drawn frame out of OpenGL into an Image and moves images between memory and disk. The
 * functions share one layout, four tightly packed bytes per pixel, so what ReadBack returns for a
 * non-empty size passes the check in WritePng. ReadBack needs a current context and belongs before
 * the buffer swap, after which the back buffer's content is undefined.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace hg {

Image Screenshot::ReadBack(int width, int height) {
  Image img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // OpenGL's rows start at the bottom; images start at the top. The alpha
  // of the framebuffer means nothing on screen, so it is made opaque.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: at height 5, rows 0 and 4 then 1 and 3 change places, and row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = img.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Result<void> Screenshot::WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return Fail("cannot write " + path + ": the image is empty or malformed");
  }
  // An error in making the folders is not reported here; the write below then fails and reports
  // the path.
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    return Fail("cannot write the screenshot " + path);
  }
  return {};
}

Result<Image> Screenshot::ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb convert to four channels, so the file's own count in n plays no part in
  // the size.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return Fail("cannot read the image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
  Image img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
  stbi_image_free(data);
  return img;
}

}  // namespace hg
