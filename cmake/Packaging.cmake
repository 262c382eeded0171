# The game as installed software: the desktop entry, the AppStream metadata and the .deb.
# The programs, the sounds (share/mirabloc/sound) and the icons (share/icons/hicolor) are
# installed by their own folders (app/, tools/save, tools/icon).
#
#   cmake --install build --prefix /tmp/mb          a tree under /tmp/mb (bin/, share/)
#   (cd build && cpack -G DEB)                       mirabloc_<version>_<arch>.deb

set(MB_APP_ID io.mirabloc.Puzzle)
set(MB_RELEASE_DATE 2026-12-25)  # of PROJECT_VERSION, for the metainfo's release entry

configure_file(${PROJECT_SOURCE_DIR}/packaging/${MB_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${MB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${MB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirabloc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mirabloc")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 10 x 10 block puzzle: draw figures, clear rows and columns")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Draw four-block figures onto a 10 x 10 board with the pointer and fill whole rows and\n"
    "columns to clear them. Comes with mirabloc-save, which reads and edits the saved game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mirabloc developers <dev@mirabloc.invalid>")
# The shared libraries (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, SQLite, the C++ runtime) are
# read off the programs by dpkg-shlibdeps; the fonts the texts are drawn with are a file
# dependency it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
