# Installing the player like a Linux program: the player and the font tool, the demo magazine, the
# desktop entries, the icon in the hicolor theme, the MIME type of magazine documents, the AppStream
# metainfo, the manual pages and the guide for authors; `make package` turns the same into a Debian package with CPack.
include(GNUInstallDirs)

set(QUINTORA_APP_ID com.brenwick.Quintora)
# The desktop entry and the manual page name the demo by its installed path.
set(QUINTORA_DEMO_DIR "${CMAKE_INSTALL_FULL_DATADIR}/quintora/demo")
# The guide for authors goes where Debian keeps a package's documentation; the manual pages name it.
set(QUINTORA_DOC_DIR "${CMAKE_INSTALL_FULL_DATADIR}/doc/quintora")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

configure_file(${packaging}/${QUINTORA_APP_ID}.desktop.in ${generated}/${QUINTORA_APP_ID}.desktop @ONLY)
configure_file(${packaging}/${QUINTORA_APP_ID}.metainfo.xml ${generated}/${QUINTORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/quintora.1 ${generated}/quintora.1 @ONLY)
configure_file(${packaging}/quintora-fontgen.1 ${generated}/quintora-fontgen.1 @ONLY)

# The icon at the desktop's usual sizes, painted by artgen like the window icon.
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${generated}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
  COMMAND artgen icons ${generated}
  DEPENDS artgen
  COMMENT "Painting the desktop icons")
add_custom_target(quintora_icons ALL DEPENDS ${icon_files})

install(TARGETS quintora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A user tool for making bitmap fonts for magazines; its plain build name would be too general in PATH.
install(PROGRAMS $<TARGET_FILE:fontgen> DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data DESTINATION ${CMAKE_INSTALL_DATADIR}/quintora/demo)
install(FILES ${generated}/${QUINTORA_APP_ID}.desktop ${packaging}/${QUINTORA_APP_ID}.Magazine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${QUINTORA_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${QUINTORA_APP_ID}.xml)
install(FILES ${generated}/${QUINTORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/quintora.1 ${generated}/quintora-fontgen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/authoring.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quintora)
# The browser player (`make web-player`), for `quintora --export-web`; its test pages stay behind.
set(QUINTORA_WEB_PLAYER "" CACHE PATH "The assembled browser player to ship as share/quintora/web, if any")
if(QUINTORA_WEB_PLAYER AND EXISTS "${QUINTORA_WEB_PLAYER}/index.html")
  install(DIRECTORY ${QUINTORA_WEB_PLAYER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quintora/web
          PATTERN tests EXCLUDE PATTERN bench EXCLUDE PATTERN magazine-outside-data.txt EXCLUDE)
endif()
# The document's schema, for editors that complete and validate magazines.
install(FILES ${CMAKE_SOURCE_DIR}/docs/quintora.xsd DESTINATION ${CMAKE_INSTALL_DATADIR}/quintora)
foreach(size IN LISTS icon_sizes)
  install(FILES ${generated}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QUINTORA_APP_ID}.png)
endforeach()

# Installed straight into the system, the desktop learns of the new type, entries and icons at once; in a
# staging folder (DESTDIR) or a package, the package manager's own triggers do this.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/DesktopCaches.cmake\")
    quintora_refresh_desktop_caches(\"${CMAKE_INSTALL_FULL_DATADIR}\")
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintora)
set(CPACK_PACKAGE_VENDOR Brenwick)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive full-screen magazine player")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quintora shows menu-driven magazines declared in one XML document, with pictures, text "
       "articles, background music and sound effects, steered with the keyboard, the mouse or a "
       "joystick. A demo magazine is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brenwick <quintora@brenwick.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The libraries come from what the binaries link (dpkg-shlibdeps); the face is opened by file name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
