# Installing like a desktop game: `cmake --install build --prefix PREFIX` and `cpack -G DEB`.
# crema finds its art at ../share/crema-works/assets and the video module at ../lib/crema-works
# from its own place, so an installed tree works wherever it is put.
install(TARGETS crema RUNTIME DESTINATION bin)
install(TARGETS crema_video_module crema_http_module LIBRARY DESTINATION lib/crema-works)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/crema-works/assets)
configure_file(${PROJECT_SOURCE_DIR}/packaging/crema-works.desktop.in
               ${PROJECT_BINARY_DIR}/packaging/${CREMA_APP_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${CREMA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/crema-works.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME ${CREMA_APP_ID}.svg)

set(CPACK_PACKAGE_NAME crema-works)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Crema Works")
set(CPACK_PACKAGE_CONTACT "Crema Works developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle coffee-factory tycoon game")
set(CPACK_PACKAGE_DESCRIPTION
    "A column of coffee stages fills cups on its own; the money buys upgrades and opens further stages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from what crema and the video module link (dpkg-shlibdeps); what they only
# use at run time is named here: the font, xdg-open for store and web addresses, and SDL2_image
# and SDL2_ttf, which the game opens by name when it first rasterises a picture or a label.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, xdg-utils, libsdl2-image-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.0.18)")
include(CPack)
