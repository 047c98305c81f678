# Install rules and the Debian packages, laid out as Debian's SDL games are: the executable in
# games/, its resources in share/games/prize-egg-arcade/ (where the executable looks for them,
# ../share/games/prize-egg-arcade/ from itself), a desktop entry, hicolor icons, AppStream
# metainfo, a section-6 man page and the licences. Tools and tests are not installed.
#
#   cmake --install build --strip --prefix P
#   cmake --build build --target package
#       build/prize-egg-arcade_VERSION-1_ARCH.deb       the executable, its entry, man page
#       build/prize-egg-arcade-data_VERSION-1_all.deb   pictures, sounds, layouts, icons
#
# Two install components, one per package: "game" (what depends on the machine) and "data"
# (the same on every machine). The fonts are not copied: the data holds links to the files of
# Debian's font packages, which the packages depend on.

include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/Fonts.cmake)

set(PEA_APP_ID prize-egg-arcade)
set(PEA_DATA_PACKAGE ${PEA_APP_ID}-data)
# AppStream names a component in reverse-DNS form; a placeholder of that shape by default, like
# the store addresses.
set(PEA_APPSTREAM_ID "org.example.PrizeEggArcade" CACHE STRING "AppStream component id (reverse DNS)")
set(PEA_DEB_MAINTAINER "The Prize Egg Arcade developers <games@example.invalid>"
    CACHE STRING "The Debian packages' maintainer (name <address>)")
set(PEA_INSTALL_GAMESDIR games CACHE STRING "Where the executable goes, under the prefix")
set(PEA_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/${PEA_APP_ID})
set(PEA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PEA_APP_ID})
set(PEA_INSTALL_DATA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PEA_DATA_PACKAGE})
set(PEA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
# The packages' version: the game's, and the revision of its packaging (a Debian revision makes
# the packages non-native, with a changelog.Debian).
set(PEA_DEB_REVISION 1)
set(PEA_DEB_VERSION ${PROJECT_VERSION}-${PEA_DEB_REVISION})

# The version goes into the metainfo, the man page and the changelog; those two are compressed
# as Debian's are.
configure_file(${CMAKE_SOURCE_DIR}/packaging/${PEA_APP_ID}.metainfo.xml
               ${PEA_PACKAGING_DIR}/${PEA_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${PEA_APP_ID}.6 ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${PEA_PACKAGING_DIR}/changelog.Debian @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(doc ${PEA_APP_ID}.6 changelog.Debian)
  add_custom_command(
    OUTPUT ${PEA_PACKAGING_DIR}/${doc}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf ${PEA_PACKAGING_DIR}/${doc}
    DEPENDS ${PEA_PACKAGING_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(pea_man_page ALL DEPENDS ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6.gz
                                           ${PEA_PACKAGING_DIR}/changelog.Debian.gz)

# What is made at install time, once the prefix is known (CPack installs with the prefix /usr
# into a staging folder): the desktop entry's Exec, and the links to the fonts. Both are written
# into the build tree first and then installed from there, so that they are in the install
# manifest like every other file.
set(PEA_INSTALL_MADE ${PEA_PACKAGING_DIR}/install)
set(PEA_FONT_LINKS)
set(PEA_FONT_EXCLUDES)
foreach(alias source IN ZIP_LISTS PEA_FONT_NAMES PEA_FONT_FILES)
  list(APPEND PEA_FONT_LINKS "${alias}=${source}")
  list(APPEND PEA_FONT_EXCLUDES PATTERN ${alias} EXCLUDE)
endforeach()
set(PEA_FONT_DEPENDS ${PEA_FONT_PACKAGES})
list(REMOVE_DUPLICATES PEA_FONT_DEPENDS)
list(JOIN PEA_FONT_DEPENDS ", " PEA_FONT_DEPENDS)
configure_file(${CMAKE_SOURCE_DIR}/cmake/InstallMade.cmake.in ${PEA_PACKAGING_DIR}/InstallMade.cmake @ONLY)

# The game: the executable, its desktop entry and metainfo, the man page, the licence.
install(TARGETS prize-egg-arcade RUNTIME DESTINATION ${PEA_INSTALL_GAMESDIR} COMPONENT game)
install(SCRIPT ${PEA_PACKAGING_DIR}/InstallMade.cmake COMPONENT game)
install(FILES ${PEA_INSTALL_MADE}/${PEA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
        COMPONENT game)
install(FILES ${PEA_PACKAGING_DIR}/${PEA_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        COMPONENT game)
install(FILES ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${PEA_PACKAGING_DIR}/changelog.Debian.gz
        DESTINATION ${PEA_INSTALL_DOCDIR} COMPONENT game)

# The data: the resources (the fonts as links, the fonts' licences left to their packages), the
# icons, and the data package's own copyright and changelog.
install(DIRECTORY ${PEA_RESOURCES_DIR}/ DESTINATION ${PEA_INSTALL_DATADIR} COMPONENT data
        PATTERN fonts-LICENSES EXCLUDE ${PEA_FONT_EXCLUDES})
install(SCRIPT ${PEA_PACKAGING_DIR}/InstallMade.cmake COMPONENT data)
foreach(link IN LISTS PEA_FONT_LINKS)
  string(REGEX REPLACE "=.*" "" alias "${link}")
  install(FILES ${PEA_INSTALL_MADE}/fonts/${alias} DESTINATION ${PEA_INSTALL_DATADIR} COMPONENT data)
endforeach()
install(DIRECTORY ${PEA_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons COMPONENT data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PEA_PACKAGING_DIR}/changelog.Debian.gz
        DESTINATION ${PEA_INSTALL_DATA_DOCDIR} COMPONENT data)
# lintian's word on what does not apply to packages made outside Debian's archive; only in the
# system's tree (the packages), not in an install elsewhere.
foreach(entry "${PEA_APP_ID}=game" "${PEA_DATA_PACKAGE}=data")
  string(REGEX REPLACE "=.*" "" package "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" component "${entry}")
  install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\" TYPE FILE
       RENAME ${package} FILES \"${CMAKE_SOURCE_DIR}/packaging/${package}.lintian-overrides\")
endif()" COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PEA_APP_ID})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Prize Egg Arcade developers")
set(CPACK_PACKAGE_CONTACT "${PEA_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The packages hold the executable stripped (the build tree keeps its debug symbols).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PEA_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE ${PEA_APP_ID})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PEA_MORE_GAMES_LINK}")
# Each description: the synopsis, then lines of at most 80 columns.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME ${PEA_APP_ID})
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade prize game: claw machine, pinball, plinko and more
A portrait arcade prize game with a claw machine, pinball, plinko, coin roll
and a prize wheel around a map board, with foil eggs to unwrap and 98 prizes
to collect. Play with the mouse as the finger, or with the keyboard and a game
controller.")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME ${PEA_DATA_PACKAGE})
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "arcade prize game: claw machine, pinball, plinko - data
The pictures, sounds, layouts and icons of Prize Egg Arcade, a portrait arcade
prize game with a claw machine, pinball, plinko, coin roll and a prize wheel.")
# The executable's libraries from its links, and its data of the same version; the data's fonts
# from Debian's font packages.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_GAME_DEPENDS data)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "${PEA_FONT_DEPENDS}")
# Only the game: nothing else in the tree has install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
