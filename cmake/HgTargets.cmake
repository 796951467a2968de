# hg_expose(TARGET SCOPE): TARGET's own include folder, in the build tree,
# holds one link to the folder of the current CMakeLists.txt under its path
# below src/, tests/ or bench/ ("units/", "platform/scene/", "combat/"), and
# nothing else. So "units/Citizen.h" is found only by targets that link the
# library of src/units: an include against the stack does not compile.
function(hg_expose target scope)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(FIND "${rel}" "/" slash)
  math(EXPR slash "${slash} + 1")
  string(SUBSTRING "${rel}" ${slash} -1 rel)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(IS_SYMLINK ${root}/${rel})
    file(READ_SYMLINK ${root}/${rel} target_dir)
  endif()
  # Made again when the source tree has moved under a kept build tree.
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    file(REMOVE ${root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# hg_library(NAME): a static library of every .cpp in the current folder,
# exposing that folder only (see hg_expose); it links what it includes.
function(hg_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  hg_expose(${name} PUBLIC)
endfunction()

# hg_test_dir(NAME LINKS...): one GoogleTest executable of every .cpp in the
# current folder, registered with ctest.
function(hg_test_dir name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Fixtures of the folder's own ("combat/CombatScene.h") are seen by its tests only.
  hg_expose(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARGN} hg_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests find the shipped content through this.
  target_compile_definitions(${name} PRIVATE HG_TEST_ASSETS_DIR="${HG_ASSETS_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# hg_bench_dir(NAME LINKS...): one Google Benchmark executable per folder.
function(hg_bench_dir name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
