# Finds Dear ImGui's SDL2 and OpenGL3 backends, which Debian's libimgui-dev
# ships as headers beside ImGui's own and as sources among its examples.
# Needs pkg-config's imgui (IMGUI_*) found first. Defines
# ImGuiBackends_SOURCES (the two .cpp files to compile into a user) and
# ImGuiBackends::ImGuiBackends (their include folder).
pkg_get_variable(IMGUI_PREFIX imgui prefix)
find_path(ImGuiBackends_INCLUDE_DIR imgui_impl_sdl.h imgui_impl_opengl3.h
  HINTS ${IMGUI_INCLUDE_DIRS} PATH_SUFFIXES backends)
find_path(ImGuiBackends_SOURCE_DIR imgui_impl_sdl.cpp imgui_impl_opengl3.cpp
  HINTS ${IMGUI_PREFIX}/share/doc/libimgui-dev/examples PATH_SUFFIXES backends
  DOC "Folder holding imgui_impl_sdl.cpp and imgui_impl_opengl3.cpp")
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ImGuiBackends REQUIRED_VARS ImGuiBackends_INCLUDE_DIR ImGuiBackends_SOURCE_DIR)
if(ImGuiBackends_FOUND)
  set(ImGuiBackends_SOURCES ${ImGuiBackends_SOURCE_DIR}/imgui_impl_sdl.cpp ${ImGuiBackends_SOURCE_DIR}/imgui_impl_opengl3.cpp)
  if(NOT TARGET ImGuiBackends::ImGuiBackends)
    add_library(ImGuiBackends::ImGuiBackends INTERFACE IMPORTED)
    set_target_properties(ImGuiBackends::ImGuiBackends PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ImGuiBackends_INCLUDE_DIR}")
  endif()
endif()
mark_as_advanced(ImGuiBackends_INCLUDE_DIR ImGuiBackends_SOURCE_DIR)
