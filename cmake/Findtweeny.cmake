# Finds the header-only tweening library (Debian's libtweeny-dev ships no
# CMake package): defines tweeny::tweeny.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(tweeny REQUIRED_VARS TWEENY_INCLUDE_DIR)
if(tweeny_FOUND AND NOT TARGET tweeny::tweeny)
  add_library(tweeny::tweeny INTERFACE IMPORTED)
  set_target_properties(tweeny::tweeny PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TWEENY_INCLUDE_DIR}")
endif()
