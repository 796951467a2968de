# Install rules and the Debian package: the binary into bin/, the content
# into share/hearthguard/ (where the binary looks for it, beside its own
# prefix), the desktop entry, icons, manual page, AppStream metainfo and
# the licences. With HG_GAMES_LAYOUT (the Debian package) the binary goes
# into games/ and the content into share/games/hearthguard/, as Debian's
# games policy asks; the binary finds it there too.
include(GNUInstallDirs)
# Folders as Debian expects them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
option(HG_GAMES_LAYOUT "Install the program into games/ and its content into share/games/hearthguard/" OFF)
if(HG_GAMES_LAYOUT)
  set(hg_bindir games)
  set(hg_contentdir ${CMAKE_INSTALL_DATADIR}/games/hearthguard)
else()
  set(hg_bindir ${CMAKE_INSTALL_BINDIR})
  set(hg_contentdir ${CMAKE_INSTALL_DATADIR}/hearthguard)
endif()

install(TARGETS hearthguard RUNTIME DESTINATION ${hg_bindir})
if(HG_GAMES_LAYOUT)
  # Debian's fonts-dejavu-core (a dependency) serves the interface's font;
  # a copy in the package would duplicate it.
  install(DIRECTORY ${HG_ASSETS_DIR}/ DESTINATION ${hg_contentdir} PATTERN fonts EXCLUDE)
else()
  install(DIRECTORY ${HG_ASSETS_DIR}/ DESTINATION ${hg_contentdir})
endif()

set(hg_packaging ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${hg_packaging}/io.hearthguard.Hearthguard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${hg_packaging}/io.hearthguard.Hearthguard.metainfo.xml
               ${CMAKE_BINARY_DIR}/io.hearthguard.Hearthguard.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/io.hearthguard.Hearthguard.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon is named after the application's id, as the desktop entry and the metainfo name it.
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${hg_packaging}/icons/hearthguard-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME io.hearthguard.Hearthguard.png)
endforeach()
install(FILES ${hg_packaging}/icons/hearthguard.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME io.hearthguard.Hearthguard.svg)

# The manual page is written by the program from the same option table as --help.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/hearthguard.6.gz
  COMMAND $<TARGET_FILE:hearthguard> --man-page > ${CMAKE_BINARY_DIR}/hearthguard.6
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/hearthguard.6
  DEPENDS hearthguard
  COMMENT "Writing the manual page")
add_custom_target(hg_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/hearthguard.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/hearthguard.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The game's licence, and those of the libraries compiled into the binary
# (header-only or static); shared libraries bring their own with their packages.
set(hg_docdir ${CMAKE_INSTALL_DATADIR}/doc/hearthguard)
set(hg_third_party ${CMAKE_BINARY_DIR}/THIRD-PARTY-LICENSES)
file(WRITE ${hg_third_party} "Libraries compiled into hearthguard, with their Debian copyright files.\n")
foreach(pkg libimgui-dev libstb-dev nlohmann-json3-dev libcli11-dev libtweeny-dev libglm-dev libboost1.74-dev
            libspdlog-dev libfmt-dev)
  set(copyright /usr/share/doc/${pkg}/copyright)
  if(EXISTS ${copyright})
    file(READ ${copyright} text)
    file(APPEND ${hg_third_party} "\n==================== ${pkg} ====================\n${text}")
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${hg_third_party} DESTINATION ${hg_docdir})
# What Debian looks for beside them: a machine-readable copyright file and the changelog.
install(FILES ${hg_packaging}/copyright DESTINATION ${hg_docdir})
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  COMMAND gzip -9nc ${hg_packaging}/changelog > ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${hg_packaging}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(hg_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${hg_docdir})

# The Debian package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr (./run.sh package).
set(CPACK_PACKAGE_NAME hearthguard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hearthguard developers")
set(CPACK_PACKAGE_CONTACT "The Hearthguard developers <developers@hearthguard.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "village building by day and night defence")
# Lines of the long description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D village-building and night-defence game, played with
one finger or a mouse. By day citizens cut trees and bring the wood home;
by night warriors and cannon towers hold off what comes out of the forest.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version (0.1.0-1): its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by dpkg-shlibdeps: the interface font, libcurl (loaded by name
# when analytics are sent; the version is the one its symbols asked for
# when the game linked it), and Mesa's drivers for the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4 (>= 7.63.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hearthguard.invalid/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
