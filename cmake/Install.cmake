# Install rules and the Debian package, laid out as Debian's SDL games are: the executable in
# games/, its resources in share/games/prize-egg-arcade/ (where the executable looks for them,
# ../share/games/prize-egg-arcade/ from itself), a desktop entry, hicolor icons, AppStream
# metainfo, a section-6 man page and the licences. Tools and tests are not installed.
#
#   cmake --install build --prefix P
#   cmake --build build --target package      (build/prize-egg-arcade_VERSION_ARCH.deb)

include(GNUInstallDirs)

set(PEA_APP_ID prize-egg-arcade)
# AppStream names a component in reverse-DNS form; a placeholder of that shape by default, like
# the store addresses.
set(PEA_APPSTREAM_ID "org.example.PrizeEggArcade" CACHE STRING "AppStream component id (reverse DNS)")
set(PEA_INSTALL_GAMESDIR games CACHE STRING "Where the executable goes, under the prefix")
set(PEA_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/${PEA_APP_ID})
set(PEA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PEA_APP_ID})
set(PEA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The version goes into the metainfo and the man page; the man page is compressed as Debian's are.
configure_file(${CMAKE_SOURCE_DIR}/packaging/${PEA_APP_ID}.metainfo.xml
               ${PEA_PACKAGING_DIR}/${PEA_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${PEA_APP_ID}.6 ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6 @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6
  DEPENDS ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6
  VERBATIM)
add_custom_target(pea_man_page ALL DEPENDS ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6.gz)

install(TARGETS prize-egg-arcade RUNTIME DESTINATION ${PEA_INSTALL_GAMESDIR})
# The resources, less the fonts' copyright files, which go with the other licences.
install(DIRECTORY ${PEA_RESOURCES_DIR}/ DESTINATION ${PEA_INSTALL_DATADIR}
        PATTERN fonts-LICENSES EXCLUDE)
install(DIRECTORY ${PEA_RESOURCES_DIR}/fonts-LICENSES/ DESTINATION ${PEA_INSTALL_DOCDIR}/fonts)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${PEA_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${PEA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PEA_PACKAGING_DIR}/${PEA_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${PEA_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${PEA_PACKAGING_DIR}/${PEA_APP_ID}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PEA_APP_ID})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Prize Egg Arcade developers")
set(CPACK_PACKAGE_CONTACT "The Prize Egg Arcade developers <games@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade prize game: claw machine, pinball, plinko, coin roll, prize wheel")
set(CPACK_PACKAGE_DESCRIPTION "A portrait arcade prize game with a claw machine, pinball, plinko, coin \
roll and a prize wheel around a map board, with foil eggs to unwrap and 98 prizes to collect.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from the executable's links; the default font comes from Debian's package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PEA_MORE_GAMES_LINK}")
# Only the game: nothing else in the tree has install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
