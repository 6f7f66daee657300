# Installs Pellmark like a desktop application (menu entry, icons, AppStream metadata) and
# describes the Debian package that `cpack -G DEB` builds from the installed files.
include(GNUInstallDirs)
set(PELLMARK_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/app/desktop)
set(PELLMARK_APP_ID io.pellmark.Pellmark)

if(PELLMARK_WITH_QT)
  find_package(Qt6 REQUIRED COMPONENTS Gui Svg)
  # The PNG icons are drawn from the SVG at build time, so only the SVG is kept in the sources.
  add_executable(pellmark_make_icons ${PELLMARK_DESKTOP_DIR}/make_icons.cpp)
  target_link_libraries(pellmark_make_icons PRIVATE pellmark_config Qt6::Gui Qt6::Svg)
  set(PELLMARK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
  set(PELLMARK_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(PELLMARK_ICON_PNGS)
  foreach(size ${PELLMARK_ICON_SIZES})
    list(APPEND PELLMARK_ICON_PNGS ${PELLMARK_ICON_DIR}/${size}/pellmark.png)
  endforeach()
  add_custom_command(OUTPUT ${PELLMARK_ICON_PNGS}
    COMMAND pellmark_make_icons ${PELLMARK_DESKTOP_DIR}/pellmark.svg ${PELLMARK_ICON_DIR}
            ${PELLMARK_ICON_SIZES}
    DEPENDS pellmark_make_icons ${PELLMARK_DESKTOP_DIR}/pellmark.svg
    COMMENT "Drawing the application icons")
  add_custom_target(pellmark_icons ALL DEPENDS ${PELLMARK_ICON_PNGS})

  install(FILES ${PELLMARK_DESKTOP_DIR}/${PELLMARK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PELLMARK_DESKTOP_DIR}/${PELLMARK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PELLMARK_DESKTOP_DIR}/pellmark.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${PELLMARK_ICON_SIZES})
    install(FILES ${PELLMARK_ICON_DIR}/${size}/pellmark.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellmark)
set(CPACK_PACKAGE_VENDOR "Pellmark")
set(CPACK_PACKAGE_CONTACT "Pellmark developers <developers@pellmark.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "publication-ready grouped dot charts from spreadsheet columns")
set(CPACK_PACKAGE_DESCRIPTION
    "Pellmark turns columns of measurements copied from a spreadsheet into a grouped dot chart
with packed symbols, columns, error bars or box plots, and exports SVG, PNG, TIFF, JPEG and
PDF. `pellmark render` draws the same charts without a window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's TIFF encoder and the fonts whose metrics match the families the panel offers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea")
include(CPack)
