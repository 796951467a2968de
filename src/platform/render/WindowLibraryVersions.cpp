/*
 * Lists the window's libraries for display, asking SDL at run time and taking the others from
 * compile-time text.
 */
#include "platform/render/WindowLibraryVersions.h"

#include <SDL.h>
#include <imgui.h>

#include <string>

namespace hg {

std::vector<LibraryVersion> WindowLibraryVersions() {
  SDL_version built;
  SDL_VERSION(&built);
  SDL_version loaded;
  SDL_GetVersion(&loaded);
  auto text = [](const SDL_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  };
  std::string sdl = text(loaded);
  // The headers fix one version and the loaded library reports the other, so they can differ.
  if (text(built) != sdl) sdl += " (built against " + text(built) + ")";
  return {{"SDL", sdl}, {"Dear ImGui", IMGUI_VERSION}, {"libepoxy", "(OpenGL loader)"}};
}

}  // namespace hg
