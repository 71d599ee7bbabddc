# Install rules, the desktop entry and the Debian package.
#
# The program itself is installed by src/app. Here: its desktop entry and its icons, and the
# Debian package built from all of it by `cpack` in a build folder.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/data/sonabar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres show of it, with its two pictures.
install(FILES ${PROJECT_SOURCE_DIR}/data/invalid.halvane.Sonabar.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog compressed as Debian keeps them (gzip -9n: no name or
# time stamp inside, so a rebuild gives the same bytes); the copyright file as it stands.
find_program(SONABAR_GZIP gzip REQUIRED)
set(sonabar_doc_source ${PROJECT_SOURCE_DIR}/data/doc)
set(sonabar_compressed_docs)
foreach(doc IN ITEMS sonabar.1 changelog)
  set(compressed ${CMAKE_BINARY_DIR}/doc/${doc}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${SONABAR_GZIP} -9nc ${sonabar_doc_source}/${doc} > ${compressed}
    DEPENDS ${sonabar_doc_source}/${doc}
    VERBATIM)
  list(APPEND sonabar_compressed_docs ${compressed})
endforeach()
add_custom_target(sonabar_docs ALL DEPENDS ${sonabar_compressed_docs})
install(FILES ${CMAKE_BINARY_DIR}/doc/sonabar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${sonabar_doc_source}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sonabar)

# The icons are drawn separately; a tree without them still builds and installs. Whatever is
# there when the build is configured is installed, each size in its own hicolor folder.
set(sonabar_icon_root ${PROJECT_SOURCE_DIR}/data/icons/hicolor)
file(GLOB sonabar_icons RELATIVE ${sonabar_icon_root} CONFIGURE_DEPENDS
     ${sonabar_icon_root}/*/apps/sonabar.png ${sonabar_icon_root}/*/apps/sonabar.svg)
foreach(icon IN LISTS sonabar_icons)
  get_filename_component(icon_folder ${icon} DIRECTORY)
  install(FILES ${sonabar_icon_root}/${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_folder})
endforeach()
if(NOT sonabar_icons)
  message(STATUS "Sonabar: no icons under data/icons/hicolor yet; installing without them")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonabar)
set(CPACK_PACKAGE_VENDOR Halvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo peak programme meter for the desktop")
set(CPACK_PACKAGE_CONTACT "Halvane Sonabar maintainers <sonabar@halvane.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sonabar records the sound server's default input and shows its level on a
narrow stereo peak programme meter: bars that rise at once and fall at a
settable rate, peak-hold markers, readouts in dB and an overload lamp.
Calibration, decay, colours and a settings lock are kept per user.")
# Library dependencies come from the binary itself (dpkg-shlibdeps, from dpkg-dev); the sound
# server is what it records from, so it is recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcrypto is opened at run time (for the settings lock), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
# No maintainer scripts: the icon cache and the desktop database are refreshed by the file
# triggers of the packages that own them, wherever those are installed.

include(CPack)
