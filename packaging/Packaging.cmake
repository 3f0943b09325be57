# Installing the game and packing it as a .deb.
#
#   cmake --install build/release --prefix /usr/local      # the game, its assets, the menu entry
#   (cd build/release && cpack -G DEB)                     # plinkaroo_<version>_<arch>.deb
#
# The installed programs find their assets in <prefix>/share/plinkaroo/assets, beside their
# own bin/ folder (src/frame/AssetsFolder.cpp).
include(GNUInstallDirs)

if(TARGET plinkaroo)
  install(TARGETS plinkaroo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET plinkaroo-sim)
  install(TARGETS plinkaroo-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/plinkaroo/assets)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/plinkaroo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/plinkaroo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/plinkaroo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME plinkaroo)
set(CPACK_PACKAGE_VENDOR "Plinkaroo")
set(CPACK_PACKAGE_CONTACT "Plinkaroo developers <plinkaroo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle shooter: numbered balls, a rolling chain and a frog cannon")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A chain of numbered balls rolls along a curved gutter; a frog cannon shoots numbered balls into it. "
       "Equal neighbours are eaten and doubled; combos knock the chain back. Includes plinkaroo-sim, "
       "the same game without a window, played by bots.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages (SDL2 and its companions) come from dpkg-shlibdeps; the
# fonts the game sets its texts in are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core, fonts-noto-cjk")
include(CPack)
